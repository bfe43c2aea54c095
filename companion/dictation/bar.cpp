// The dictation bar that takes the dock's place while a voice message is under way: what is
// happening, the meter of the last 32 frames and the one control of the moment.

#include <cmath>

#include "theme/theme.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/frames.h"
#include "companion/dock/listener.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

// Builds the row shown while a voice message is connecting, listening or being written down, and
// nothing in any other state. The state held by voice_ decides the status text, whether the meter
// is drawn and which button appears. Rendering changes no state itself: a press goes to
// end_dictation or finish_dictation, and the row follows once the state has moved on and the
// companion renders again.
constexpr char const* bar_connecting = "Connecting microphone\u2026";
constexpr char const* bar_listening = "Listening. Send to send it to Vael, or Escape to cancel.";
constexpr char const* bar_writing_down = "Writing down what you said\u2026";

vorn::Div level_meter(dictation::Recording const& recording, vorn::Hsla colour)
{
    vorn::Div bars = vorn::div().id("vael-dictation-levels").flex().flex_row().items_center().gap(vorn::px(2)).h(vorn::px(24)).flex_none();
    for (float level : recording.levels) {
        // Level 0 still gives a 2 px bar, 0.5 gives 13 px and 1 gives 24 px, the height of the
        // row. The levels start at zero, so a new recording shows a full line of short bars that
        // fill from the right.
        bars = std::move(bars).child(vorn::div()
                                         .w(vorn::rems(0.125f))
                                         .h(vorn::px(std::round(2.0f + 22.0f * level)))
                                         .rounded(vorn::rems(624.9375f))
                                         .bg(colour));
    }
    return bars;
}

}  // namespace

std::optional<vorn::AnyElement> Vael::render_dictation_controls(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!voice_->under_way()) {
        return std::nullopt;
    }
    auto const& theme = theme::ActiveTheme::theme(cx);
    dock::Colours const colours = dock::colours(theme.palette());
    // Stays null while connecting, and that null later picks the cancel button and leaves out the
    // meter. Otherwise it points into the state held by voice_, so the state must not be replaced
    // before this render is done with it.
    dictation::Recording const* recording = nullptr;
    char const* status = bar_connecting;
    if (auto const* heard = std::get_if<dictation::Listening>(&voice_->state())) {
        recording = &heard->recording;
        status = bar_listening;
    } else if (auto const* writing = std::get_if<dictation::WritingDown>(&voice_->state())) {
        // The recording moved along with the state, so the meter stays on its last frames while
        // the transcript is awaited.
        recording = &writing->recording;
        status = bar_writing_down;
    }

    std::optional<ui::icon_button::IconButton> button;
    if (recording == nullptr) {
        button.emplace(vorn::ElementId("vael-dictation-cancel"), util::SharedString::from_static("Cancel dictation"), ui::icon::IconName::Close);
        button->on_click = listener([](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.end_dictation(c); }, cx);
    } else {
        button.emplace(vorn::ElementId("vael-dictation-send"), util::SharedString::from_static("Send to Vael"), ui::icon::IconName::ArrowUp);
        button->primary = true;
        // Writing down has begun: a second press must not start a second transcription.
        button->disabled = std::holds_alternative<dictation::WritingDown>(voice_->state());
        // True sends the transcript as soon as it arrives; a recording that fills up passes false
        // and leaves it in the field.
        button->on_click =
            listener([](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) { v.finish_dictation(true, w, c); }, cx);
    }
    button->size = ui::ControlSize::Small;
    button->circular = true;
    button->dark = theme.is_dark;

    vorn::Div row = dock::shell(cx)
                        .id("vael-dictation")
                        .items_center()
                        .gap(vorn::rems(0.5f))
                        .pl(vorn::rems(0.75f))
                        .child(ui::type_style(vorn::div().id("vael-dictation-status").flex_1().min_w(vorn::px(0)).text_color(colours.secondary),
                                              dock::type, theme)
                                   .child(util::SharedString::from_static(status)));
    if (recording != nullptr) {
        row = std::move(row).child(level_meter(*recording, colours.text));
    }
    return vorn::into_any_element(std::move(row).child(std::move(*button).render(window, cx)));
}

}  // namespace workspace::vael
