#pragma once

// Text with explicit style runs, or with highlights and font-family overrides that become runs
// when it is laid out. Rich paragraphs (chat and assist answers) are built from it.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "vorn/element/element.h"
#include "vorn/elements/text_layout.h"
#include "vorn/elements/text_runs.h"

namespace vorn {

class StyledText {
public:
    struct LayoutState {};
    struct PaintState {};

    explicit StyledText(SharedString text);

    // Runs that do not cover the text exactly stop the program: they are the caller's own.
    StyledText with_runs(std::vector<TextRun> runs) &&;
    // For runs built from outside text: runs that do not fit are logged and the text is drawn as
    // one plain run instead.
    StyledText with_runs_checked(std::vector<TextRun> runs) &&;
    StyledText with_highlights(std::vector<Highlight> highlights) &&;
    // For highlights built from outside text: highlights that do not fit are logged and dropped.
    StyledText with_highlights_checked(std::vector<Highlight> highlights) &&;
    StyledText with_font_family_overrides(std::vector<FontFamilyOverride> overrides) &&;

    SharedString const& text() const { return text_; }
    // The shared measured state, for hit testing and selection.
    TextLayout layout() const { return layout_; }

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, Window&, App&);
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app);

private:
    SharedString text_;
    std::optional<std::vector<TextRun>> runs_;
    std::optional<std::vector<Highlight>> highlights_;
    std::optional<std::vector<FontFamilyOverride>> font_family_overrides_;
    TextLayout layout_;
};

}  // namespace vorn
