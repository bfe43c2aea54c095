// The caption over the figure: the card of what the companion has to say, a failed message's
// bubble, the follow-up field and the card's row of actions.

#include "companion/dock/caption.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/heading.h"
#include "ui/icon_button.h"
#include "ui/motion/moved.h"
#include "ui/motion/transition.h"
#include "ui/shimmer.h"
#include "ui/vael_target.h"
#include "util/utf8.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/dock.h"
#include "companion/dock/frames.h"
#include "companion/dock/listener.h"
#include "companion/follow/reading_along.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/host/host.h"
#include "companion/links.h"
#include "companion/offer/countdown.h"
#include "companion/recap/recall.h"
#include "companion/saying/saying.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace dock {

// Turns what the companion currently has to say into a caption of up to three parts: a card, a
// problem, and a lower line with the field and the actions. render_caption asks render_said for
// the card and its actions, then adds the rest around them. The text comes from state held
// elsewhere, and presses go back to the companion's methods. For a turn without words yet,
// activity_line names the step, and its phase outranks the reported activity.
std::string activity_line(turn::Turn const& turn)
{
    using Kind = api::vael::run::ActivityKind;
    if (turn.phase == turn::Phase::editing) {
        return "Saving your page";
    }
    if (turn.phase == turn::Phase::after_action) {
        return "Almost there";
    }
    if (!turn.activity) {
        return "Thinking";
    }
    std::string const& detail = turn.activity->detail;
    switch (turn.activity->kind) {
    // Here the detail is the whole line, while the searches quote it: "dragons" gives Searching
    // the web for “dragons”. An empty detail falls back to a line that stands by itself.
    case Kind::reasoning:
        return detail.empty() ? "Thinking" : detail;
    case Kind::reading_page:
        return "Reading your page";
    case Kind::reading_project:
        return "Looking through your project";
    case Kind::searching_project:
        return detail.empty() ? "Looking through your project" : fmt::format("Looking through your project for \u201c{}\u201d", detail);
    case Kind::reading_settings:
        return "Checking your settings";
    case Kind::searching_web:
        return detail.empty() ? "Searching the web" : fmt::format("Searching the web for \u201c{}\u201d", detail);
    case Kind::reading_web:
        return detail.empty() ? "Reading a source" : fmt::format("Reading {}", detail);
    }
    // Reached when the kind is none of those listed, so an unknown value still gives a line.
    return "Thinking";
}

// Removes each pair of asterisks, whether or not it is closed, and keeps single ones: "**a** *b*"
// becomes "a *b*", and "***" becomes "*". Other Markdown stays as it is.
std::string without_bold(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length is tested before the next character is read, so an asterisk at the very end
        // is kept. The extra step skips the second asterisk of the pair.
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace dock

namespace {

// The card rises 4 px as it fades in, once per key.
vorn::AnyElement entering(std::string const& key, vorn::AnyElement card, vorn::Window& window, vorn::App& app)
{
    // The key identifies the card to the transition: the same key carries on without a new
    // entrance, another one enters afresh. At t = 0.5 the card is half faded in and 2 px below its
    // place.
    float const t = ui::motion::transition::entered(vorn::ElementId(util::SharedString(fmt::format("vael-bubble: {}", key))), window, app);
    return vorn::into_any_element(ui::motion::Moved(std::move(card), ui::motion::Pose{t, 1.0f, 4.0f * (1.0f - t)}));
}

// A turn that has no run state yet counts as not ended.
bool run_ended(turn::Turn const& turn) { return turn.state && api::vael::run::is_final(*turn.state); }

}  // namespace

// Puts the caption together, or returns nothing when it would be empty. The growth only affects
// the width of the follow-up field.
std::optional<vorn::AnyElement> Vael::render_caption(Spotlight const* pointed, vorn::Window& window, vorn::Context<Vael>& cx,
                                                     float growth)
{
    Shown const shown = shows();
    auto [card, row] = render_said(shown, pointed, window, cx);
    dock::Colours const colours = dock::colours(theme::ActiveTheme::theme(cx).palette());

    std::optional<vorn::AnyElement> problem;
    auto const* failed_dictation = std::get_if<dictation::Failed>(&voice_->state());
    // A message that could not be sent shows even beside a card and comes before a failed
    // dictation, which waits until no card is there. Both keys hold the sentence, so a different
    // failure makes its own entrance.
    if (exchange_->send_failure()) {
        problem = entering(fmt::format("problem: {}", exchange_->send_failure()->view()),
                           vorn::into_any_element(ui::status(dock::speech(cx).id("vael-problem"), *exchange_->send_failure())
                                                      .text_color(colours.text)
                                                      .child(*exchange_->send_failure())),
                           window, cx);
    } else if (failed_dictation && !card) {
        problem = entering(fmt::format("problem: {}", failed_dictation->sentence.view()),
                           vorn::into_any_element(ui::status(dock::speech(cx).id("vael-problem"), failed_dictation->sentence)
                                                      .text_color(colours.text)
                                                      .child(failed_dictation->sentence)),
                           window, cx);
    }

    std::optional<vorn::AnyElement> field;
    // While a voice message is under way its bar stands where the field would be, so the two are
    // never shown together.
    if (dock_->follow_up_open() && voice_->under_way()) {
        field = render_dictation_controls(window, cx);
    } else if (dock_->follow_up_open()) {
        // The field invites a follow-up just when there is something to follow: a notice, or a
        // card from the conversation. Under an offer or a recap it asks an open question instead.
        bool const follows = shown == Shown::NoticeShown || ((shown == Shown::Talking || shown == Shown::Nothing) && card);
        render_follow_up(util::SharedString::from_static(follows ? "Follow up" : "Ask Vael anything"), cx);
        float const rem = window.rem_size().value;
        // Grows from 2.25 rem to 256 px. With a rem of 16 px, a growth of 0 gives 36 px, 0.5 gives
        // 146 px and 1 gives 256 px.
        float const width = 2.25f * rem + growth * (256.0f - 2.25f * rem);
        field = vorn::into_any_element(
            ui::vael_target::VaelTarget("vael.message", vorn::div().flex_none().child(render_field(true, window, cx, width, 1.0f))));
    }

    std::optional<vorn::AnyElement> lower;
    if (field || row) {
        vorn::Div line = vorn::div().flex().flex_row().w_full().items_center().gap(vorn::rems(0.5f)).flex_none();
        if (field) {
            line = std::move(line).child(std::move(*field));
        }
        // The automatic left margin pushes the actions to the right end of the line, with or
        // without a field before them.
        if (row) {
            line = std::move(line).child(vorn::div().ml(vorn::auto_()).child(std::move(*row)));
        }
        lower = vorn::into_any_element(std::move(line));
    }
    // Returning here also keeps an empty column, which would block presses on the page, from being
    // laid over it.
    if (!card && !problem && !lower) {
        return std::nullopt;
    }
    // The caption lies over the page: a press on it is the caption's alone.
    vorn::Div column = dock::thread(false, cx).id("vael-caption").occlude();
    // The order of this list is the order on screen, from top to bottom. Each part is moved out,
    // so none of them can be used after the loop.
    for (auto* part : {&card, &problem, &lower}) {
        if (*part) {
            column = std::move(column).child(std::move(**part));
        }
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget("vael.caption", std::move(column)));
}

// Returns the card and the row of actions that belongs to it; either can be missing. The switch
// settles the captions that do not come from the conversation. Talking and Nothing go on below it,
// where a pointed caption comes first, then the turn's failure, its text, its end and at last its
// activity.
std::pair<std::optional<vorn::AnyElement>, std::optional<vorn::AnyElement>> Vael::render_said(Shown shown, Spotlight const* pointed,
                                                                                              vorn::Window& window,
                                                                                              vorn::Context<Vael>& cx)
{
    using Out = std::pair<std::optional<vorn::AnyElement>, std::optional<vorn::AnyElement>>;
    dock::Colours const colours = dock::colours(theme::ActiveTheme::theme(cx).palette());
    auto card = [&](std::string key, vorn::Div element) { return entering(key, vorn::into_any_element(std::move(element)), window, cx); };

    switch (shown) {
    case Shown::Saying:
        // The same check stands in the other cases that read optional state: when the thing to
        // show is gone, the caption is left out rather than read from nothing.
        if (!dock_->saying()) {
            return {};
        }
        // Read out whole as it comes, while its words appear one by one.
        return Out{card(fmt::format("saying: {}", dock_->saying()->text.view()),
                        ui::status(dock::brief(dock_->saying()->text, window, cx).id("vael-said"), dock_->saying()->text)),
                   std::nullopt};
    // Each caption is a live status with its whole text, so that a reader speaks it as it shows and
    // finds it in the tree while its words appear one by one.
    case Shown::Offer: {
        util::SharedString const text = util::SharedString::from_static("Stuck? I can give you a few ideas for where this could go.");
        return Out{card("offer", ui::status(dock::answer_panel(cx).id("vael-offer"), text).child(
                                     workspace::vael::saying::speaking(text, colours.text, window, cx))),
                   render_offer_actions(window, cx)};
    }
    case Shown::NoticeShown:
        if (!along_->notice()) {
            return {};
        }
        // A notice is either a failure, shown as a brief line without actions, or a remark with
        // its own row of actions.
        if (auto const* failed = std::get_if<follow::Failed>(&*along_->notice())) {
            return Out{card(fmt::format("notice: {}", failed->message.view()),
                            ui::status(dock::brief(failed->message, window, cx).id("vael-notice"), failed->message)),
                       std::nullopt};
        } else {
            auto const& noticed = std::get<follow::Noticed>(*along_->notice());
            util::SharedString const note(noticed.notice.note);
            return Out{card(fmt::format("notice: {}", noticed.notice.note),
                            ui::status(dock::answer_panel(cx).id("vael-notice"), note).child(
                                workspace::vael::saying::speaking(note, colours.text, window, cx))),
                       render_notice_actions(window, cx)};
        }
    case Shown::Purr:
        if (!along_->struck()) {
            return {};
        }
        // The key holds the line that struck the companion, not the fixed sentence shown, so
        // another line brings a new entrance although the words are the same.
        return Out{card(fmt::format("purr: {}", along_->struck()->striking),
                        ui::status(dock::brief(util::SharedString::from_static("I love that line."), window, cx).id("vael-purr"),
                                   util::SharedString::from_static("I love that line."))),
                   std::nullopt};
    case Shown::PageBeingRead:
    case Shown::ReadingWalk:
        // The key "plain" is shared by the reading and remembering lines and the pointed caption,
        // so passing from one to the next changes the words without a new entrance.
        return Out{card("plain", dock::status(util::SharedString::from_static("Reading your page"), window, cx)), std::nullopt};
    case Shown::Remembering:
        return Out{card("plain", dock::status(util::SharedString::from_static("Remembering where you were"), window, cx)), std::nullopt};
    case Shown::RecapShown:
        if (auto const* recap = recall_->for_visit()) {
            return Out{card("recap", ui::status(dock::answer_panel(cx).id("vael-recap"), recap->text)
                                         .child(workspace::vael::saying::speaking(recap->text, colours.text, window, cx))),
                       render_recap_actions(window, cx)};
        }
        return {};
    case Shown::Talking:
    case Shown::Nothing:
        break;
    }

    // During a demonstration the turn's card is one named group for assistive technology, which
    // says where in the feature it stands.
    auto scene = [&](vorn::Div element) {
        // The group needs a label, which comes from the step presented; outside a demonstration,
        // or before a step is presented, the element is returned as it came.
        if (!walkthroughs_->current() || !walkthroughs_->current()->demonstration || !walkthroughs_->current()->presented) {
            return element;
        }
        return vorn::div()
            .id("vael-scene")
            .role(vorn::A11yRole::Group)
            .aria_label(util::SharedString(walkthroughs_->current()->presented->label()))
            .child(std::move(element));
    };
    auto turn_card = [&](std::string key, vorn::Div element) { return card(std::move(key), scene(std::move(element))); };

    // Something pointed at on the page takes precedence over the turn, whose answer or failure is
    // not shown meanwhile.
    if (pointed) {
        // Read out as it changes: a walkthrough's instruction moves on with the writer's clicks.
        vorn::Div bubble = ui::status(dock::speech(cx).id("vael-pointed-caption"), pointed->caption).text_color(colours.text);
        // A demonstration's caption says where in the feature it is.
        if (walkthroughs_->current() && walkthroughs_->current()->demonstration && walkthroughs_->current()->presented) {
            bubble = std::move(bubble).flex().flex_col().gap(vorn::rems(0.25f)).child(
                vorn::div().text_color(colours.secondary).child(util::SharedString(walkthroughs_->current()->presented->label())));
        }
        // A demonstration holds the writer's input back; its caption keeps the way out.
        std::optional<vorn::AnyElement> stop;
        // Tests holds() and not the demonstration flag, so the button is there exactly while the
        // walkthrough reports that it holds.
        if (walkthroughs_->current() && walkthroughs_->current()->holds()) {
            auto button = dock::row_button(vorn::ElementId("vael-stop-demonstration"), util::SharedString::from_static("Stop"),
                                     ui::icon::IconName::Stop, theme::ActiveTheme::theme(cx).is_dark);
            button.on_click = listener(
                [](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) { v.stop_walkthrough(c); }, cx);
            stop = vorn::into_any_element(dock::row().child(std::move(button).render(window, cx)));
        }
        return Out{turn_card("plain", std::move(bubble).child(pointed->caption)), std::move(stop)};
    }
    // A dismissed turn still exists in the exchange, but has no card.
    if (!exchange_->turn() || exchange_->dismissed()) {
        return {};
    }
    // Made from the turn's id alone, so the card enters once and then stays in place while its
    // activity gives way to the answer or a failure.
    std::string const key = fmt::format("turn: {}", exchange_->turn()->id);
    // Comes before the text, so a turn that failed halfway shows its failure and not the words
    // that had arrived.
    if (exchange_->turn()->failure) {
        return Out{turn_card(key, ui::status(dock::speech(cx).id("vael-failure"), *exchange_->turn()->failure)
                                      .flex()
                                      .flex_col()
                                      .gap(vorn::rems(0.5f))
                                      .text_color(colours.text)
                                      .child(*exchange_->turn()->failure)),
                   render_answer_actions(window, cx)};
    }
    if (auto const text = said()) {
        // A run that ended without a final answer also counts as arrived; otherwise its text would
        // be treated as unfinished for good and never read out.
        bool const arriving = !exchange_->turn()->answer && !run_ended(*exchange_->turn());
        auto const& host = *links_->host();
        // Spoken once, whole and without its Markdown, when it has arrived.
        util::SharedString const spoken(arriving ? std::string() : host.spoken_answer(*text));
        return Out{turn_card(key, ui::status(dock::answer_panel(cx).id("vael-answer"), spoken)
                                 .max_h(vorn::px(480))
                                 .overflow_y_scroll()
                                 .child(host.answer_text(vorn::ElementId("vael-answer-text"), util::SharedString(*text), dock::type,
                                                         arriving, window, cx))),
                   render_answer_actions(window, cx)};
    }
    // Reached when there is no text to show. It stands before the general test for an ended run,
    // which returns no card and would leave a cancelled turn without a word.
    if (exchange_->turn()->state == api::vael::run::RunState::cancelled) {
        return Out{turn_card(key, dock::speech(cx).child(util::SharedString::from_static("Stopped."))), std::nullopt};
    }
    if (run_ended(*exchange_->turn())) {
        return {};
    }
    // The run is still going and has no words yet, so the step it is at stands in for them,
    // without actions.
    return Out{turn_card(key, dock::speech(cx).child(ui::shimmer::Shimmer(vorn::ElementId("vael-activity"),
                                                                      util::SharedString(dock::activity_line(*exchange_->turn())),
                                                                      colours.secondary, dock::type)
                                                     .render(window, cx))),
               std::nullopt};
}

namespace dock {

ui::icon_button::IconButton row_button(vorn::ElementId id, util::SharedString label, ui::icon::IconName icon, bool dark)
{
    // The label is copied here because the tooltip below uses it as well: an icon alone does not
    // say what the button does.
    ui::icon_button::IconButton button(std::move(id), label, icon);
    button.tooltip = label;
    button.size = ui::ControlSize::Small;
    button.circular = true;
    button.tone = ui::icon_button::IconButtonTone::Raised;
    button.dark = dark;
    return button;
}

vorn::Div row() { return vorn::div().flex().items_center().gap(vorn::rems(0.125f)); }

}  // namespace dock

using dock::row;
using dock::row_button;

// Builds the buttons under a turn's answer or failure: undo, continue in chat and copy, the first
// and last only where they apply.
std::optional<vorn::AnyElement> Vael::render_answer_actions(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (!exchange_->turn() || exchange_->dismissed()) {
        return std::nullopt;
    }
    auto const text = said();
    // Text that is still streaming gets no buttons; they come with the final answer, a failure or
    // the end of the run.
    if (!text || !(exchange_->turn()->answer || exchange_->turn()->failure || run_ended(*exchange_->turn()))) {
        return std::nullopt;
    }
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    vorn::Div buttons = row();
    // Undo is offered when the turn edited something and its run succeeded. A press submits the
    // word "undo" as a message, so it begins from the conversation like any other request.
    if (exchange_->turn()->edited && exchange_->turn()->state == api::vael::run::RunState::succeeded) {
        auto undo = row_button(vorn::ElementId("vael-undo"), util::SharedString::from_static("Undo"), ui::icon::IconName::Undo, dark);
        undo.on_click = listener(
            [](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) { v.submit("undo", false, w, c); }, cx);
        buttons = std::move(buttons).child(std::move(undo).render(window, cx));
    }
    // The failure is tied to the run it happened in, so a chat that would not open for an earlier
    // turn does not change the label under a newer one.
    bool const failed = dock_->continuing().state == Continuing::State::Failed && dock_->continuing().run_id == exchange_->turn()->id;
    auto chat = row_button(vorn::ElementId("vael-continue-in-chat"),
                           util::SharedString::from_static(failed ? "Couldn\u2019t open the chat. Try again" : "Continue in chat"),
                           ui::icon::IconName::ContinueInChat, dark);
    // Not tied to a run: while any chat is opening, the button is disabled and is given no click
    // handler either, so a second press cannot open another.
    chat.disabled = dock_->continuing().state == Continuing::State::Opening;
    if (dock_->continuing().state != Continuing::State::Opening) {
        chat.on_click = listener(
            [](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) { v.continue_in_chat(w, c); }, cx);
    }
    buttons = std::move(buttons).child(std::move(chat).render(window, cx));
    // When the turn has neither an answer nor streamed words, the text shown is not the
    // companion's reply, so there is nothing to copy.
    bool const own = exchange_->turn()->answer || !exchange_->turn()->streamed.empty();
    if (own) {
        // Asked by the turn's id, so the check mark does not carry over to the next answer.
        bool const copied_now = dock_->copied(exchange_->turn()->id);
        auto copy = row_button(vorn::ElementId("vael-copy"), util::SharedString::from_static(copied_now ? "Copied" : "Copy answer"),
                               copied_now ? ui::icon::IconName::Check : ui::icon::IconName::Copy, dark);
        // The text is taken when the button is rendered and kept in the handler, so a press copies
        // what was on screen, without the bold marks.
        copy.on_click = listener([carried = dock::without_bold(*text)](Vael& v, vorn::ClickEvent const&, vorn::Window&,
                                                                       vorn::Context<Vael>& c) { v.copy_answer(carried, c); },
                                 cx);
        buttons = std::move(buttons).child(std::move(copy).render(window, cx));
    }
    return vorn::into_any_element(std::move(buttons));
}

std::optional<vorn::AnyElement> Vael::render_offer_actions(vorn::Window& window, vorn::Context<Vael>& cx)
{
    bool const dark = theme::ActiveTheme::theme(cx).is_dark;
    auto ideas = row_button(vorn::ElementId("vael-ideas"), util::SharedString::from_static("Show me ideas"), ui::icon::IconName::Compose, dark);
    ideas.on_click = listener(
        [](Vael& v, vorn::ClickEvent const&, vorn::Window& w, vorn::Context<Vael>& c) {
            // The offer is put away before the request is submitted, so that it does not stay up
            // beside the reply. A render is asked for here only if there was an offer to put away.
            if (v.offer_->put_away()) {
                c.notify();
            }
            // This is sent as a message in the writer's name. It asks for the ideas in the reply
            // and not for a scene.
            v.submit("I'm stuck on what happens next. Suggest three short, different directions the story could take, one sentence "
                     "each, here in your reply. Don't write the scene.",
                     false, w, c);
        },
        cx);
    auto not_now = row_button(vorn::ElementId("vael-not-now"), util::SharedString::from_static("Not now"), ui::icon::IconName::Close, dark);
    not_now.on_click = listener(
        [](Vael& v, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Vael>& c) {
            // Declining puts the offer away and submits nothing; a press that finds it already
            // gone has no effect.
            if (v.offer_->put_away()) {
                c.notify();
            }
        },
        cx);
    return vorn::into_any_element(row().child(std::move(ideas).render(window, cx)).child(std::move(not_now).render(window, cx)));
}

}  // namespace workspace::vael
