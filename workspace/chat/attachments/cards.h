#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "ui/icon/icon_name.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"
#include "workspace/chat/attachments/attachments.h"

// What the writer sees of the attachments: one card per file or quote, in the order they came,
// each with a remove control. Rebuilt every frame from the composer's `Attachments`.
namespace workspace::chat::attachments {

namespace shown {
struct File {
    std::string size;
};
struct Image {
    std::shared_ptr<vorn::platform::Image const> preview;
};
}  // namespace shown
using Shown = std::variant<shown::File, shown::Image>;

struct RemoveControl {
    util::SharedString label;
    ui::press::ClickHandler on_remove;
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

struct AttachmentCard {
    Shown shown;
    util::SharedString name;
    ui::press::ClickHandler on_remove;
    std::uint64_t id = 0;
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

struct QuoteCard {
    util::SharedString text;
    ui::press::ClickHandler on_remove;
    std::uint64_t id = 0;
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// The handler that removes the file or quote with an id.
using RemoveFor = std::function<ui::press::ClickHandler(std::uint64_t id)>;

// The row "chat-attachments", cards sorted by id; none without files and quotes.
std::optional<vorn::AnyElement> render_attachments(Attachments const& attachments, RemoveFor const& remove_for,
                                                   vorn::Window& window, vorn::App& app);

// One absolutely placed layer of a two-tone icon, filling its parent.
vorn::AnyElement glyph(ui::icon::IconName icon, vorn::Hsla colour);

}  // namespace workspace::chat::attachments
