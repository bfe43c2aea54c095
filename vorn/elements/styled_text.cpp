// Styled text's runs made from highlights and font overrides, and its phases.

#include "vorn/elements/styled_text.h"

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

// Turns a text with optional runs, highlights and font overrides into the runs that its layout
// object is given. The builder methods work on an rvalue and only store their input, the checked
// ones after testing it against the text. request_layout then takes the stored values, makes the
// final runs from them and passes these to layout_. prepaint and paint go on with that same
// layout_, so they rely on request_layout having run first.
constexpr std::string_view log_target = "vorn::elements::text";

}  // namespace

StyledText::StyledText(SharedString text) : text_(std::move(text)) {}

StyledText StyledText::with_runs(std::vector<TextRun> runs) &&
{
    if (!runs_cover(text_.view(), runs)) {
        util::fatal("invalid text run");
    }
    runs_ = std::move(runs);
    return std::move(*this);
}

StyledText StyledText::with_runs_checked(std::vector<TextRun> runs) &&
{
    if (!runs_cover(text_.view(), runs)) {
        util::log::error(log_target, "{} text runs do not cover a text of {} bytes; drawing it plain", runs.size(),
                         text_.view().size());
        // Runs stored by an earlier call go too. Highlights are left alone, and if set they still
        // become runs at layout.
        runs_.reset();
        return std::move(*this);
    }
    runs_ = std::move(runs);
    return std::move(*this);
}

StyledText StyledText::with_highlights(std::vector<Highlight> highlights) &&
{
    // Stored without a check against the text, so the caller answers for their ranges.
    highlights_ = std::move(highlights);
    return std::move(*this);
}

StyledText StyledText::with_highlights_checked(std::vector<Highlight> highlights) &&
{
    if (!highlights_fit(text_.view(), highlights)) {
        util::log::error(log_target, "{} highlights do not fit a text of {} bytes; drawing it plain",
                         highlights.size(), text_.view().size());
        highlights_.reset();
        return std::move(*this);
    }
    highlights_ = std::move(highlights);
    return std::move(*this);
}

StyledText StyledText::with_font_family_overrides(std::vector<FontFamilyOverride> overrides) &&
{
    font_family_overrides_ = std::move(overrides);
    return std::move(*this);
}

std::pair<LayoutId, StyledText::LayoutState> StyledText::request_layout(GlobalElementId const*, Window& window,
                                                                        App& app)
{
    // Taking the values out leaves the members empty: a second layout of the same element would
    // have no runs, highlights or overrides.
    std::optional<std::vector<TextRun>> runs = std::exchange(runs_, std::nullopt);
    std::optional<std::vector<Highlight>> highlights = std::exchange(highlights_, std::nullopt);
    std::optional<std::vector<FontFamilyOverride>> overrides = std::exchange(font_family_overrides_, std::nullopt);
    // Explicit runs win: highlights set beside them are dropped unused.
    if (!runs && highlights) {
        runs = highlight_runs(window.text_style(), text_.view().size(), *highlights);
    }
    if (overrides) {
        if (!runs) {
            // Overrides can only change runs that exist, so a text without any first gets one in
            // the window's text style, spanning its whole byte length.
            runs = std::vector<TextRun>{text_run_of(window.text_style(), text_.view().size())};
        }
        apply_font_family_overrides(*runs, *overrides);
    }
    return {layout_.layout(text_, std::move(runs), window, app), {}};
}

StyledText::PaintState StyledText::prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState&, Window&, App&)
{
    layout_.prepaint(bounds, text_.view());
    return {};
}

void StyledText::paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app)
{
    layout_.paint(text_.view(), window, app);
}

}  // namespace vorn
