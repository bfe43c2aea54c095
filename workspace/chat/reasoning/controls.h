#pragma once

#include <optional>

#include "ui/icon/icon.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/element/element.h"
#include "vorn/element/element_id.h"

// The trace's two small controls: a folding row and a text that reads like a link.
namespace workspace::chat::reasoning::controls {

// A row that opens and closes what it folds: glyph, content, and a chevron shown on hover or focus.
struct TraceToggle {
    vorn::ElementId id;
    util::SharedString label;
    vorn::AnyElement content;
    std::optional<ui::press::ClickHandler> on_click;
    float gap = 0.25f;
    bool open = false;
    std::optional<ui::icon::IconName> glyph;

    static TraceToggle make(vorn::ElementId id, util::SharedString label, bool open, vorn::AnyElement content)
    {
        return TraceToggle{std::move(id), std::move(label), std::move(content), std::nullopt, 0.25f, open, std::nullopt};
    }
    TraceToggle on_toggle(ui::press::ClickHandler handler) &&
    {
        on_click = std::move(handler);
        return std::move(*this);
    }

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// A one-line text in the link colour that runs its handler on click. The accessibility tree has no
// link role, so it is a button there, named by its label.
struct TraceLink {
    vorn::ElementId id;
    util::SharedString text;
    util::SharedString label;
    std::optional<ui::press::ClickHandler> on_click;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// `icon` in a fixed box the width of the small body type, so rows line up whatever their icon.
vorn::AnyElement glyph(ui::icon::Icon icon);

}  // namespace workspace::chat::reasoning::controls
