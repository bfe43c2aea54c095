// The companion's construction, its message field and its kept conversation.

#include "workspace/vael/vael.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/vael/guidance/protection.h"
#include "workspace/vael/state.h"

namespace workspace::vael {

namespace {

constexpr std::string_view afloat_target = "workspace::vael::afloat";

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

// The user id fills the key's braces, so accounts on one computer keep separate conversations:
// "u1" gives "vael-conversation-v2:u1".
std::string conversation_key(std::string_view user_id) { return fmt::format(fmt::runtime(keys::conversation), user_id); }

// Gives nothing for a missing user id, a failed read, an absent setting or a text that does not
// parse. The failed read and the bad text are logged; the other two are ordinary.
std::optional<api::vael::ConversationId> read_conversation(local::LocalStore const& store, std::string_view user_id)
{
    // Without an id the key would be the bare prefix, the same for every such session.
    // keep_conversation skips its write on the same condition.
    if (user_id.empty()) {
        return std::nullopt;
    }
    auto kept = store.setting(conversation_key(user_id));
    if (!kept) {
        util::log::warn(target, "Vael's conversation could not be read on this computer: {}", kept.error().message());
        return std::nullopt;
    }
    // The read succeeded but nothing was kept, as before a first conversation, so there is no
    // warning.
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

// On is the default: a failed read, an absent setting and any text but exactly "off" give true.
bool read_stays_on_top(local::LocalStore const& store)
{
    auto kept = store.setting(keys::stays_on_top);
    if (!kept) {
        util::log::warn(afloat_target, "Stay on top could not be read on this computer: {}", kept.error().message());
        return true;
    }
    return *kept != std::optional<std::string>("off");
}

}  // namespace

// setting_writes is built from the member store, not from the moved-out parameter store_. Members
// are initialised in the order of their declaration, so store has to be declared before
// setting_writes.
Vael::State::State(connection::Connection connection_, local::LocalStore store_, std::optional<realtime::Realtime> realtime_,
                   std::shared_ptr<Host> host_, vorn::Entity<ui::text_area::TextArea> message_field_,
                   vorn::AnyWindowHandle app_window_)
    : store(std::move(store_)),
      connection(std::move(connection_)),
      realtime(std::move(realtime_)),
      host(std::move(host_)),
      message_field(std::move(message_field_)),
      setting_writes(kept_settings::make(store)),
      app_window(std::move(app_window_))
{
}

Vael::Vael(connection::Connection connection, local::LocalStore store, std::optional<realtime::Realtime> realtime,
           std::shared_ptr<Host> host, vorn::Window& window, vorn::Context<Vael>& cx)
    : state_(std::make_unique<State>(std::move(connection), std::move(store), std::move(realtime), std::move(host),
                                     make_message_field(cx), window.handle()))
{
    // The field reports typing, submitting and cancelling as events; typing pauses a walkthrough
    // under way. The subscriptions are held as long as the companion is.
    subscriptions_.push_back(cx.subscribe_in(
        state_->message_field, window,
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
    auto& s = *state_;
    // The id is read back without being marked confirmed; keep_conversation does that once an id
    // is handed to it.
    s.kept_conversation.id = read_conversation(s.store, s.connection.signed_in().user_id());
    // One reading serves the three settings that follow.
    auto const read = kept_settings::reading(s.store);
    s.quiet = follow::kept_quiet(read, keys::quiet);
    s.follows = follow::kept_flag(read, follow::keys::follows);
    s.watches_voice = follow::kept_flag(read, follow::keys::watches_voice);
    // The watcher is made here only if following was left on.
    if (s.follows) {
        s.following.watcher.emplace();
    }
    s.stays_on_top = read_stays_on_top(s.store);
}

// Defaulted here, where state.h has been included: destroying the unique_ptr to State needs the
// complete type.
Vael::Vael(Vael&&) noexcept = default;
Vael& Vael::operator=(Vael&&) noexcept = default;
Vael::~Vael() = default;

std::shared_ptr<Host> const& Vael::host() const { return state_->host; }

vorn::AnyWindowHandle const& Vael::app_window() const { return state_->app_window; }

bool Vael::is_afloat() const { return state_->afloat.has_value(); }

bool Vael::stays_on_top() const { return state_->stays_on_top; }

// Points into the optional held by the state: null without a walkthrough, and no longer valid once
// that walkthrough is reset or replaced.
guidance::Walkthrough* Vael::walkthrough() { return state_->walkthrough ? &*state_->walkthrough : nullptr; }

guidance::Walkthrough const* Vael::walkthrough() const { return state_->walkthrough ? &*state_->walkthrough : nullptr; }

// Picks one line from the turn and the walkthrough. A running turn speaks for itself; after it
// come the finished artifact, the walkthrough's text and the turn's last line, as the tests below
// order them.
std::optional<std::string> Vael::said() const
{
    std::optional<std::string> line;
    if (state_->turn && state_->turn->answer) {
        line = state_->turn->answer;
    } else if (state_->turn && !state_->turn->streamed.empty()) {
        line = state_->turn->streamed;
    }
    // A running turn without an answer or streamed text returns nothing here, and an older
    // walkthrough's text does not fill the gap.
    if (state_->turn && !state_->turn->failure && !state_->turn->ends()) {
        return line;
    }
    bool const running = state_->walkthrough && state_->walkthrough->status == guidance::Status::running;
    // A running walkthrough holds the announcement back, since its instruction is what the writer
    // needs at that moment.
    if (state_->turn && state_->turn->artifact && !running) {
        return fmt::format("\u201c{}\u201d is ready. Continue with the full result in Chat.", *state_->turn->artifact);
    }
    // A walkthrough's instruction or the sentence it stopped with, unless the writer has a newer
    // answer of a turn that guides nothing.
    bool const guided = state_->turn && state_->turn->guidance;
    if (state_->walkthrough && !state_->walkthrough->text.empty()) {
        // Take a stopped walkthrough with text and a turn that answered "Yes". If the turn has no
        // guidance, "Yes" is said; if it has, or if the walkthrough still runs, or if there is no
        // line, the walkthrough's text is said.
        return running || !line || guided ? std::optional<std::string>(state_->walkthrough->text) : line;
    }
    // A turn that guides, but whose walkthrough has no text, says nothing rather than its own
    // answer.
    return guided ? std::nullopt : line;
}

bool Vael::has_something_to_say() const
{
    // Dismissal is remembered by turn id, so it silences one turn and a later turn with another id
    // speaks again. With nothing dismissed the comparison is false.
    if (!state_->turn || state_->dismissed_turn == state_->turn->id) {
        return false;
    }
    // A turn still running without a line to show has something coming.
    if (!state_->turn->failure && !state_->turn->ends()) {
        return true;
    }
    return said().has_value();
}

// The order of the tests is the precedence. A message being sent, a failed send and a live turn
// come before everything else; an ended turn's answer is tested again further down, after the
// notices.
Shown Vael::shows() const
{
    if (state_->submission_task || state_->send_failure) {
        return Shown::Talking;
    }
    if (state_->turn) {
        // A failed turn is live until it is dismissed, any other until it ends. Dismissing a turn
        // that still runs therefore leaves the dock at Talking.
        bool const live = state_->turn->failure ? state_->dismissed_turn != state_->turn->id : !state_->turn->ends();
        if (live) {
            return Shown::Talking;
        }
    }
    if (state_->saying) {
        return Shown::Saying;
    }
    if (state_->reading) {
        return Shown::PageBeingRead;
    }
    if (state_->walk) {
        return Shown::ReadingWalk;
    }
    if (state_->where_was_i.request && state_->where_was_i.request->asked) {
        return Shown::Remembering;
    }
    if (state_->following.notice) {
        return Shown::NoticeShown;
    }
    if (state_->spotlight || has_something_to_say()) {
        return Shown::Talking;
    }
    if (state_->where_was_i.for_visit()) {
        return Shown::RecapShown;
    }
    // An offer, like the purr below, needs a launcher state; while the dock is the message field
    // neither is shown.
    if (state_->stuck_offer.shown && state_->launcher) {
        return Shown::Offer;
    }
    return state_->launcher && state_->following.struck ? Shown::Purr : Shown::Nothing;
}

void Vael::keep_conversation(api::vael::ConversationId id, vorn::Context<Vael>&)
{
    // Compared before the id is overwritten. A known id is confirmed again but not written to the
    // store a second time.
    bool const already = state_->kept_conversation.id == id;
    state_->kept_conversation.id = id;
    state_->kept_conversation.confirmed = true;
    auto const& user_id = state_->connection.signed_in().user_id();
    if (already || user_id.empty()) {
        return;
    }
    // A failed write is only logged: the id still serves this session from memory and is missing
    // at the next start.
    auto kept = state_->store.keep_setting(conversation_key(user_id), id.text);
    if (!kept) {
        util::log::warn(target, "Vael's conversation could not be kept on this computer: {}", kept.error().message());
    }
}

void Vael::refresh_for(std::vector<api::vael::run::Receipt> receipts, vorn::Context<Vael>& cx)
{
    if (!state_->turn) {
        return;
    }
    for (auto const& receipt : receipts) {
        // A receipt names its action by id. One whose action the turn does not list is passed on
        // as not carried out by the service.
        auto const action = std::ranges::find(state_->turn->actions, receipt.action_id, &api::vael::run::Action::id);
        bool const service_side =
            action != state_->turn->actions.end() && action->executor == api::vael::run::Executor::application;
        (void)state_->host->act_on(returned::Receipt{receipt, service_side}, cx);
    }
}

// The turn stays in the state; only its id is marked. The spotlight goes too, because it alone
// would keep the dock at Talking.
void Vael::dismiss(vorn::Context<Vael>& cx)
{
    if (state_->turn) {
        state_->dismissed_turn = state_->turn->id;
    }
    state_->spotlight.reset();
    cx.notify();
}

// What is shown is read once, before anything changes, so one call takes away one thing and does
// not go on to what appears beneath it. Talking, Saying and the other states are left to the
// callers.
void Vael::put_away(vorn::Context<Vael>& cx)
{
    Shown const shown = shows();
    if (shown == Shown::ReadingWalk) {
        // The count is still said.
        end_walk(cx);
    } else if (shown == Shown::RecapShown) {
        dismiss_recap(cx);
    } else if (shown == Shown::NoticeShown) {
        state_->following.notice.reset();
        cx.notify();
    } else if (shown == Shown::Offer && std::exchange(state_->stuck_offer.shown, false)) {
        cx.notify();
    }
}

// Clears what the companion says, reads or remembers, so that none of it comes back when it is
// shown again. The turn is kept and marked by dismiss, which also announces the change.
void Vael::hide(vorn::Context<Vael>& cx)
{
    state_->hidden = true;
    end_dictation(cx);
    state_->saying.reset();
    state_->walk.reset();
    state_->where_was_i.visit.reset();
    state_->where_was_i.recap.reset();
    state_->where_was_i.noted_at.reset();
    state_->where_was_i.request.reset();
    state_->follow_up_open = false;
    state_->launcher = LauncherState::Resting;
    dismiss(cx);
}

void Vael::stop_pointing(vorn::Context<Vael>& cx)
{
    // Redraws only if there was a spotlight to take away.
    if (std::exchange(state_->spotlight, std::nullopt)) {
        cx.notify();
    }
}

void Vael::point_at(std::string target_id, util::SharedString caption, vorn::Context<Vael>& cx)
{
    state_->spotlight = Spotlight{std::move(target_id), std::move(caption), std::nullopt};
    state_->hidden = false;
    cx.notify();
}

void Vael::open_field(vorn::Window& window, vorn::Context<Vael>& cx)
{
    pause_walkthrough(cx);
    end_dictation(cx);
    // An absent launcher is what makes the dock the message field; ask, by contrast, keeps it
    // resting and opens the follow-up.
    state_->launcher.reset();
    if (auto* input = window.input()) {
        input->focus(state_->message_field.read(cx).focus_handle, cx);
    }
    cx.notify();
}

void Vael::ask(vorn::Window& window, vorn::Context<Vael>& cx)
{
    state_->saying.reset();
    state_->walk.reset();
    cx.notify();
    state_->launcher = LauncherState::Resting;
    state_->follow_up_open = true;
    state_->hidden = false;
    if (auto* input = window.input()) {
        input->focus(state_->message_field.read(cx).focus_handle, cx);
    }
    cx.notify();
}

// One press ends one thing, in this order: dictation, the margin card, then whatever the dock
// shows.
void Vael::escape(vorn::Context<Vael>& cx)
{
    // A voice message takes the key first, whether it runs or only shows why it failed.
    if (!std::holds_alternative<dictation::Idle>(state_->dictation)) {
        end_dictation(cx);
        return;
    }
    if (state_->margin.card) {
        state_->margin.card.reset();
        cx.notify();
        return;
    }
    // put_away has no case for Saying, so a spoken line is cleared here instead.
    if (shows() != Shown::Saying) {
        put_away(cx);
        return;
    }
    state_->saying.reset();
    cx.notify();
}

void Vael::field_cancelled(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // With the follow-up open, a cancel first takes off what is shown. For an ended answer with
    // nothing behind it, the first press dismisses the answer; the second finds Nothing, breaks
    // out of the switch, closes the follow-up and gives the focus back.
    if (state_->follow_up_open) {
        switch (shows()) {
        case Shown::Talking:
            end_dictation(cx);
            dismiss(cx);
            return;
        case Shown::Nothing:
            break;
        default:
            escape(cx);
            return;
        }
    }
    state_->follow_up_open = false;
    state_->launcher = LauncherState::Resting;
    state_->send_failure.reset();
    dismiss(cx);
    state_->host->take_focus(window, cx);
}

}  // namespace workspace::vael
