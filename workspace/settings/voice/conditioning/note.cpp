// A note line under a field.

#include "workspace/settings/voice/conditioning/note.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"

namespace workspace::settings::voice::conditioning::view {

// Lays the text and an optional button in one row, the button after the text. The element's id is
// made from the text, so "Saved" gives "voice-note: Saved": a changed text is a new element, and
// two notes with equal text under one parent would share an id. The status role lets assistive
// technology announce the line.
vorn::AnyElement note(util::SharedString const& text, std::optional<vorn::AnyElement> button, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Div line = ui::type_style(vorn::div()
                                        .id(vorn::ElementId(util::SharedString(fmt::format("voice-note: {}", text.view()))))
                                        .role(vorn::A11yRole::Status)
                                        .aria_label(text)
                                        .flex()
                                        .flex_row()
                                        .items_center()
                                        .gap(vorn::rems(0.25f))
                                        .text_color(theme.palette().text_secondary),
                                    theme::type_scale::small, theme)
                         .child(text);
    if (button) {
        // child() is called on the moved line, so its result has to be assigned back.
        line = std::move(line).child(std::move(*button));
    }
    return vorn::into_any_element(std::move(line));
}

}  // namespace workspace::settings::voice::conditioning::view
