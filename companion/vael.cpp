// The companion's construction, its message field and its kept conversation.

#include "companion/vael.h"

#include <algorithm>

#include <fmt/format.h>

#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/connection.h"
#include "companion/afloat/afloat.h"
#include "companion/afloat/floating.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/follow/reading_along.h"
#include "companion/guidance/protection.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/host/host.h"
#include "companion/kept_settings.h"
#include "companion/links.h"
#include "companion/margin/kept_comments.h"
#include "companion/milestones/counter.h"
#include "companion/offer/countdown.h"
#include "companion/read_page/reading.h"
#include "companion/recap/recall.h"
#include "companion/turn/exchange.h"

namespace workspace::vael {

namespace {

constexpr std::string_view afloat_target = "workspace::vael::afloat";

// The constructor calls this while it builds the links, before any handler exists; the field's
// events are subscribed to later, in the constructor's body.
vorn::Entity<ui::text_area::TextArea> make_message_field(vorn::Context<Vael>& cx)
{
    return cx.new_entity<ui::text_area::TextArea>([](vorn::Context<ui::text_area::TextArea>& c) {
        ui::text_area::TextArea field("Message Vael", c);
        field.placeholder = "Ask Vael anything";
        field.limit = message_limit;
        field.height = ui::text_area::Grow{1, 5};
        field.submits = true;
        field.fill = ui::text_area::TextAreaFill::Clear;
        field.type_style = theme::TypeStyle{0.8125f, 400.0f, 1.3847f, 0.0f};
        return field;
    });
}

// The user id is part of the key, so each account on this computer keeps its own conversation:
// user "u1" gives "vael-conversation-v2:u1". fmt::runtime leaves the pattern unchecked until it
// runs, so a changed pattern must keep its placeholder or the accounts would share one key.
std::string conversation_key(std::string_view user_id) { return fmt::format(fmt::runtime(keys::conversation), user_id); }

// Gives the conversation to resume, or none. Nobody signed in and nothing kept are ordinary cases
// and pass silently; a failed read and a value that does not parse are logged. None of them stops
// the companion from being made.
std::optional<api::vael::ConversationId> read_conversation(kept_settings::Read const& read, std::string_view user_id)
{
    if (user_id.empty()) {
        return std::nullopt;
    }
    auto kept = read(conversation_key(user_id));
    if (!kept) {
        util::log::warn(target, "Vael's conversation could not be read on this computer: {}", kept.error());
        return std::nullopt;
    }
    // Two layers are unwrapped: the outer one says whether the read worked, the inner one whether
    // a value was kept at all.
    if (!*kept) {
        return std::nullopt;
    }
    auto id = api::vael::ConversationId::parse(**kept);
    if (!id) {
        util::log::warn(target, "Vael's kept conversation is not one: {}", id.error());
        return std::nullopt;
    }
    return *id;
}

// Only the exact text "off" turns the choice off. A failed read, a missing value and any other
// text all give true, so staying on top is the default.
bool read_stays_on_top(kept_settings::Read const& read)
{
    auto kept = read(keys::stays_on_top);
    if (!kept) {
        util::log::warn(afloat_target, "Stay on top could not be read on this computer: {}", kept.error());
        return true;
    }
    // A missing value is an empty optional, which differs from "off" and so compares as true.
    return *kept != std::optional<std::string>("off");
}

}  // namespace

// Members are initialised in the order the class declares them, so the links, with the message
// field in them, exist before the body subscribes to the field and reads the kept settings.
Vael::Vael(connection::Connection connection, kept_settings::OnComputer kept, std::optional<realtime::Realtime> realtime,
           std::shared_ptr<Host> host, vorn::Window& window, vorn::Context<Vael>& cx)
    : links_(std::make_unique<Links>(std::move(connection), std::move(kept), std::move(realtime), std::move(host),
                                     make_message_field(cx), window.handle())),
      dock_(std::make_unique<dock::Dock>()),
      exchange_(std::make_unique<turn::Exchange>()),
      figure_(std::make_unique<figure::Figure>()),
      margin_(std::make_unique<margin::KeptComments>()),
      along_(std::make_unique<follow::ReadingAlong>()),
      walkthroughs_(std::make_unique<guidance::Walkthroughs>()),
      voice_(std::make_unique<dictation::VoiceMessages>()),
      floating_(std::make_unique<afloat::Floating>()),
      offer_(std::make_unique<offer::Countdown>()),
      milestones_(std::make_unique<milestones::Counter>()),
      recall_(std::make_unique<recap::Recall>()),
      reading_(std::make_unique<read_page::Reading>())
{
    // The subscription lives in subscriptions_, as do those below, so the handlers last as long as
    // the companion does. Typing pauses a running walkthrough, since the writer has turned to the
    // companion.
    subscriptions_.push_back(cx.subscribe_in(
        links_->message_field(), window,
        [](Vael& self, vorn::Entity<ui::text_area::TextArea> const&, ui::text_area::TextAreaEvent const& event,
           vorn::Window& window, vorn::Context<Vael>& cx) {
            switch (event) {
            case ui::text_area::TextAreaEvent::Changed:
                self.pause_walkthrough(cx);
                cx.notify();
                break;
            case ui::text_area::TextAreaEvent::Submit:
                self.send(window, cx);
                break;
            case ui::text_area::TextAreaEvent::Cancel:
                self.field_cancelled(window, cx);
                break;
            }
        }));
    for (auto& observer : afloat::follow_the_writer(window, cx)) {
        subscriptions_.push_back(std::move(observer));
    }
    subscriptions_.push_back(cx.on_release([](Vael& v, vorn::App& app) { leave_screen(v, app); }));
    subscriptions_.push_back(guidance::protection::hold_keys(window, cx.weak_entity(), cx));
    auto const& read = links_->settings();
    // From here the kept choices are restored: the conversation of the signed-in user, the reading
    // along switches with the quiet list, and the stay on top choice.
    exchange_->recall_conversation(read_conversation(read, links_->connection().signed_in().user_id()));
    along_->recall(follow::kept_flag(read, follow::keys::follows), follow::kept_flag(read, follow::keys::watches_voice),
                   follow::kept_quiet(read, keys::quiet));
    floating_->stay_on_top(read_stays_on_top(read));
}

// The moves and the destructor are defaulted here and not in the header, because the parts are
// only forward declared there and unique_ptr needs their complete types to destroy them.
Vael::Vael(Vael&&) noexcept = default;
Vael& Vael::operator=(Vael&&) noexcept = default;
Vael::~Vael() = default;

std::shared_ptr<Host> const& Vael::host() const { return links_->host(); }

vorn::AnyWindowHandle const& Vael::app_window() const { return links_->app_window(); }

bool Vael::is_afloat() const { return floating_->afloat(); }

bool Vael::stays_on_top() const { return floating_->stays_on_top(); }

guidance::Walkthrough* Vael::walkthrough() { return walkthroughs_->current(); }

guidance::Walkthrough const* Vael::walkthrough() const { return walkthroughs_->current(); }

// Picks one line from the turn and the walkthrough. While the turn runs, its own text is the only
// candidate; once it has ended, a finished artifact comes first, then the walkthrough's text, then
// the turn's line.
std::optional<std::string> Vael::said() const
{
    std::optional<std::string> line;
    // The complete answer replaces the streamed text as soon as there is one.
    if (exchange_->turn() && exchange_->turn()->answer) {
        line = exchange_->turn()->answer;
    } else if (exchange_->turn() && !exchange_->turn()->streamed.empty()) {
        line = exchange_->turn()->streamed;
    }
    // This returns even when the line is empty, so a walkthrough's older sentence does not stand
    // in for an answer still on its way.
    if (exchange_->turn() && !exchange_->turn()->failure && !exchange_->turn()->ends()) {
        return line;
    }
    bool const running = walkthroughs_->running();
    // A running walkthrough holds back the announcement, because its instruction is what the
    // writer needs now.
    if (exchange_->turn() && exchange_->turn()->artifact && !running) {
        return fmt::format("\u201c{}\u201d is ready. Continue with the full result in Chat.", *exchange_->turn()->artifact);
    }
    // A walkthrough's instruction or the sentence it stopped with, unless the writer has a newer
    // answer of a turn that guides nothing.
    bool const guided = exchange_->turn() && exchange_->turn()->guidance;
    if (walkthroughs_->current() && !walkthroughs_->current()->text.empty()) {
        // With a stopped walkthrough and an answer "Done" from a turn without guidance, the answer
        // shows; had that turn carried guidance, the walkthrough's text would show instead.
        return running || !line || guided ? std::optional<std::string>(walkthroughs_->current()->text) : line;
    }
    // A guided turn's own answer is not shown once the turn has ended, even when the walkthrough
    // has no text.
    return guided ? std::nullopt : line;
}

bool Vael::has_something_to_say() const
{
    // Dismissal is checked first, so a dismissed turn stays quiet even while it still runs.
    if (!exchange_->turn() || exchange_->dismissed()) {
        return false;
    }
    // A turn still running without a line to show has something coming.
    if (!exchange_->turn()->failure && !exchange_->turn()->ends()) {
        return true;
    }
    // A turn that failed before any text came counts only if a walkthrough has a sentence to show.
    return said().has_value();
}

// The first match wins, so the order of these checks is the precedence, and it differs from the
// order of the enumerators. Talking is tested at two levels: a message being sent, a failed send
// or a live exchange outranks everything, while a finished answer waits behind speech, reading,
// recall and notices. With a finished answer and a notice both present, the notice shows first and
// the answer returns once it is taken.
Shown Vael::shows() const
{
    if (exchange_->sending() || exchange_->send_failure()) {
        return Shown::Talking;
    }
    if (exchange_->live()) {
        return Shown::Talking;
    }
    if (dock_->saying()) {
        return Shown::Saying;
    }
    if (reading_->reads()) {
        return Shown::PageBeingRead;
    }
    if (reading_->walks()) {
        return Shown::ReadingWalk;
    }
    if (recall_->remembering()) {
        return Shown::Remembering;
    }
    if (along_->notice()) {
        return Shown::NoticeShown;
    }
    if (figure_->spotlight() || has_something_to_say()) {
        return Shown::Talking;
    }
    if (recall_->for_visit()) {
        return Shown::RecapShown;
    }
    // The offer and the purr need the dock to be its launcher; with the message field open neither
    // shows.
    if (offer_->shown() && dock_->launcher()) {
        return Shown::Offer;
    }
    return dock_->launcher() && along_->struck() ? Shown::Purr : Shown::Nothing;
}

void Vael::keep_conversation(api::vael::ConversationId id, vorn::Context<Vael>&)
{
    // The exchange takes the id first, so this run uses it even when the write below fails or
    // nobody is signed in.
    bool const changed = exchange_->keep_conversation(id);
    auto const& user_id = links_->connection().signed_in().user_id();
    if (!changed || user_id.empty()) {
        return;
    }
    auto kept = links_->keep_setting(conversation_key(user_id), id.text);
    if (!kept) {
        util::log::warn(target, "Vael's conversation could not be kept on this computer: {}", kept.error());
    }
}

void Vael::refresh_for(std::vector<api::vael::run::Receipt> receipts, vorn::Context<Vael>& cx)
{
    if (!exchange_->turn()) {
        return;
    }
    for (auto const& receipt : receipts) {
        auto const action = std::ranges::find(exchange_->turn()->actions, receipt.action_id, &api::vael::run::Action::id);
        // A receipt whose action is not in the turn's list still reaches the host, marked as not
        // done by the service.
        bool const service_side =
            action != exchange_->turn()->actions.end() && action->executor == api::vael::run::Executor::application;
        (void)links_->host()->act_on(returned::Receipt{receipt, service_side}, cx);
    }
}

void Vael::dismiss(vorn::Context<Vael>& cx)
{
    exchange_->dismiss();
    figure_->stop_pointing();
    cx.notify();
}

void Vael::put_away(vorn::Context<Vael>& cx)
{
    // Read once, before anything changes, so that one call puts away one thing. Talking, Saying,
    // PageBeingRead and Remembering have no branch here and are left alone.
    Shown const shown = shows();
    if (shown == Shown::ReadingWalk) {
        // The count is still said.
        end_walk(cx);
    } else if (shown == Shown::RecapShown) {
        dismiss_recap(cx);
    } else if (shown == Shown::NoticeShown) {
        (void)along_->take_notice();
        cx.notify();
    } else if (shown == Shown::Offer && offer_->put_away()) {
        cx.notify();
    }
}

void Vael::hide(vorn::Context<Vael>& cx)
{
    dock_->hide();
    end_dictation(cx);
    dock_->stop_saying();
    reading_->stop_walking();
    recall_->forget();
    dock_->settle();
    // Comes last because its notify is what redraws the changes made above.
    dismiss(cx);
}

void Vael::stop_pointing(vorn::Context<Vael>& cx)
{
    if (figure_->stop_pointing()) {
        cx.notify();
    }
}

void Vael::point_at(std::string target_id, util::SharedString caption, vorn::Context<Vael>& cx)
{
    figure_->point_at(Spotlight{std::move(target_id), std::move(caption), std::nullopt});
    dock_->show();
    cx.notify();
}

void Vael::open_field(vorn::Window& window, vorn::Context<Vael>& cx)
{
    pause_walkthrough(cx);
    end_dictation(cx);
    dock_->open_field();
    // A window without input still opens the field, only without focus.
    if (auto* input = window.input()) {
        input->focus(links_->message_field().read(cx).focus_handle, cx);
    }
    cx.notify();
}

void Vael::ask(vorn::Window& window, vorn::Context<Vael>& cx)
{
    dock_->stop_saying();
    reading_->stop_walking();
    cx.notify();
    dock_->open_follow_up();
    dock_->show();
    if (auto* input = window.input()) {
        input->focus(links_->message_field().read(cx).focus_handle, cx);
    }
    cx.notify();
}

// Each press undoes one layer and returns: a voice message, then an open margin card, then what
// the dock shows.
void Vael::escape(vorn::Context<Vael>& cx)
{
    // A voice message takes the key first, whether it runs or only shows why it failed.
    if (!voice_->idle()) {
        end_dictation(cx);
        return;
    }
    if (margin_->close_card()) {
        cx.notify();
        return;
    }
    // Speech is handled below because put_away has no branch for it.
    if (shows() != Shown::Saying) {
        put_away(cx);
        return;
    }
    dock_->stop_saying();
    cx.notify();
}

// With the follow-up open, cancelling first clears what is shown and leaves the field open; once
// nothing shows, the next cancel closes it. Without a follow-up it closes at once.
void Vael::field_cancelled(vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (dock_->follow_up_open()) {
        switch (shows()) {
        case Shown::Talking:
            end_dictation(cx);
            dismiss(cx);
            return;
        case Shown::Nothing:
            // Nothing is left to clear, so this goes on to the closing steps after the switch.
            break;
        default:
            escape(cx);
            return;
        }
    }
    dock_->settle();
    // A kept send failure would make shows() answer Talking even after the field has closed.
    exchange_->clear_send_failure();
    dismiss(cx);
    links_->host()->take_focus(window, cx);
}

}  // namespace workspace::vael
