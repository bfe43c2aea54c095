// The set-up questionnaire: reading the account, asking each open question and saving the answers.

#include "onboarding/setup/view.h"

#include <chrono>

#include "api/bridge/on_main.h"
#include "onboarding/setup/names.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window_input/window_input.h"

namespace onboarding::setup {

namespace {

constexpr std::string_view target = "onboarding::setup";

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;

// The outcome of one request: its record, or the reason there is none.
template <typename T>
using Ran = std::expected<T, Failure>;

// One request of the set-up with a fresh identity token. An ended session is the writer's to see
// (the main window signs in again), so only the other failures are logged.
template <typename T, typename MakeCall>
api::Call<Ran<T>> run(api::Client client, auth::SignedIn const& signed_in, MakeCall call)
{
    // `run` returns before the token arrives, so the client and the call are moved into the
    // continuation instead of being referred to. Without a token the call is never made, and the
    // failure comes back as a call that is already finished.
    return signed_in.id_token().then(
        [client = std::move(client), call = std::move(call)](auth::AuthResult<std::string> token) mutable -> api::Call<Ran<T>> {
            if (!token) {
                if (failure_of(token.error()) == Failure::Failed) {
                    util::log::warn(target, "setting up could not renew the session: {}", token.error());
                }
                return api::Call<Ran<T>>::ready(std::unexpected(failure_of(token.error())));
            }
            // A refusal by the service becomes `Failed` whatever its error was. `SessionEnded`
            // therefore comes out of `run` only from the token step above.
            return call(client, *token).map([](api::ApiResult<T> reply) -> Ran<T> {
                if (!reply) {
                    util::log::warn(target, "setting up was refused: {}", reply.error());
                    return std::unexpected(Failure::Failed);
                }
                return std::move(*reply);
            });
        });
}

// Drops the record and carries the failure over unchanged, so that saves of different record types
// end in one result type.
template <typename T>
[[nodiscard]] Ran<bool> saved(Ran<T> const& reply)
{
    if (!reply) {
        return std::unexpected(reply.error());
    }
    return true;
}

// The request that saves `body`; its record is not needed, only that it came.
api::Call<Ran<bool>> run_save(api::Client client, auth::SignedIn const& signed_in, Body body)
{
    // The alternative held by `body` chooses the request: a `ProfileUpdate` goes to
    // `update_profile`, anything else to `update_setup_onboarding`. Both branches map their record
    // to `Ran<bool>`, because `std::visit` needs one return type for all alternatives.
    return std::visit(
        [&](auto const& update) {
            using U = std::decay_t<decltype(update)>;
            if constexpr (std::is_same_v<U, api::account::ProfileUpdate>) {
                // The update is captured by copy: `body` is gone once `run_save` returns, while
                // the request is built later, when the token has come.
                return run<api::account::Profile>(std::move(client), signed_in,
                                                  [update](api::Client const& c, std::string const& token) {
                                                      return c.update_profile(token, update);
                                                  })
                    .map([](Ran<api::account::Profile> r) -> Ran<bool> { return saved(r); });
            } else {
                return run<api::setup_onboarding::SetupOnboarding>(std::move(client), signed_in,
                                                                   [update](api::Client const& c, std::string const& token) {
                                                                       return c.update_setup_onboarding(token, update);
                                                                   })
                    .map([](Ran<api::setup_onboarding::SetupOnboarding> r) -> Ran<bool> { return saved(r); });
            }
        },
        body);
}

// Folds a call that stopped before giving a result into the caller's own failure value, so the
// code after it has a single failure path.
template <typename T>
T failed_if_stopped(api::Joined<T> joined, T failed)
{
    return joined ? std::move(*joined) : std::move(failed);
}

// The system clock counts in UTC, so the day can differ from the one on the writer's wall: at
// 00:30 on 2 May in a zone two hours ahead of UTC, this still gives 1 May.
std::chrono::year_month_day today_in_utc()
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

}  // namespace

// The date order is settled once from the environment and kept for the life of the view, so the
// birthday field's template, its reshaping and the check of its answer all use the same order. The
// fields are made before the subscriptions that name them, and the account is read last.
SetupOnboarding::SetupOnboarding(api::Client client, auth::SignedIn signed_in, vorn::Window& window,
                                 vorn::Context<SetupOnboarding>& cx)
    : client_(std::move(client)), signed_in_(std::move(signed_in)), date_order_(DateOrder::from_locale(preferred_locale())),
      focus_handle_(cx.focus_handle())
{
    name_field_ = cx.new_entity<TextField>([](vorn::Context<TextField>& fcx) {
        TextField field(util::SharedString::from_static("What’s your name?"), fcx);
        field.placeholder = util::SharedString::from_static("Enter your name");
        field.limit = 80;
        return field;
    });
    birthday_field_ = cx.new_entity<TextField>([&](vorn::Context<TextField>& fcx) {
        TextField field(util::SharedString::from_static("When is your birthday?"), fcx);
        field.format_template = util::SharedString(std::string(date_order_.pattern()));
        // Ten characters are a full date: eight digits and two separators, as in "04/17/1990".
        field.limit = 10;
        return field;
    });
    // Both fields share one handler; `birthday` is captured by value so that each subscription
    // remembers which field it serves.
    for (bool birthday : {false, true}) {
        subscriptions_.push_back(cx.subscribe_in(
            birthday ? birthday_field_ : name_field_, window,
            [birthday](SetupOnboarding& view, vorn::Entity<TextField> const&, TextFieldEvent const& event, vorn::Window& window,
                       vorn::Context<SetupOnboarding>& cx) { view.field_event(event, birthday, window, cx); }));
    }
    // No question is open yet, so the view itself takes the focus until `go_to` hands it to a
    // field or a card.
    window.input()->focus(focus_handle_, cx);
    read(window, cx);
}

void SetupOnboarding::field_event(TextFieldEvent event, bool birthday, vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    switch (event) {
    case TextFieldEvent::Changed:
        // Typing withdraws the message about the earlier answer. The view is only notified when
        // there was one to remove.
        if (problem_) {
            problem_.reset();
            cx.notify();
        }
        if (birthday) {
            edit_birthday(cx);
        }
        return;
    case TextFieldEvent::Submit: submit(window, cx); return;
    case TextFieldEvent::Cancel: return;
    }
}

// Runs after each change of the birthday field. With the month first, typed or pasted "04171990"
// becomes "04/17/1990", and the caret stays after the digit it followed.
void SetupOnboarding::edit_birthday(vorn::Context<SetupOnboarding>& cx)
{
    auto const& field = birthday_field_.read(cx);
    // The text is copied because it is compared with the shaped form and the update below replaces
    // the field's own.
    std::string const old(field.content.text.view());
    // The caret is held to the text's length, so `shape_birthday` never gets a position past the
    // end.
    Shaped shaped = shape_birthday(old, std::min(field.content.head, old.size()), date_order_);
    // Setting the text raises another edit, which finds it already shaped and stops here.
    if (shaped.text != old) {
        birthday_field_.update(cx, [&](TextField& f, vorn::Context<TextField>& fcx) { f.set_text_with_caret(shaped.text, shaped.caret, fcx); });
    }
}

// First of two reading stages: the set-up record decides whether the set-up ends here or goes on
// to `read_name`. While `task_` holds the reading, `submit` and `choose` do nothing.
void SetupOnboarding::read(vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    // The request works on copies of the client and the session, so it doesn't reach into the view
    // from the runtime.
    auto call = api::on_runtime(cx.global<api::GlobalRuntime>().runtime, [client = client_, signed_in = signed_in_]() mutable {
        return run<std::optional<api::setup_onboarding::SetupOnboarding>>(
            std::move(client), signed_in, [](api::Client const& c, std::string const& token) { return c.setup_onboarding(token); });
    });
    task_ = cx.spawn_in(window, [call = std::move(call)](vorn::WeakEntity<SetupOnboarding> self, vorn::AsyncWindowContext acx) mutable
                                    -> vorn::Task<void> {
        using Read = Ran<std::optional<api::setup_onboarding::SetupOnboarding>>;
        Read read = failed_if_stopped(co_await api::joined(std::move(call)), Read(std::unexpected(Failure::Failed)));
        // `after_record` takes a variant, so the expected value is turned into one: the record,
        // which may itself be absent, or the failure.
        std::variant<std::optional<api::setup_onboarding::SetupOnboarding>, Failure> seen =
            read ? decltype(seen)(std::move(*read)) : decltype(seen)(read.error());
        auto applied = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](SetupOnboarding& view, vorn::Context<SetupOnboarding>& cx) {
                // The task has to be cleared before the visit. `read_name` puts its own task into
                // `task_`, and a reset after it would drop that new reading.
                view.task_.reset();
                std::visit(
                    [&](auto const& next) {
                        using N = std::decay_t<decltype(next)>;
                        if constexpr (std::is_same_v<N, Finish>) {
                            cx.emit(SetupEvent::Finished);
                        } else if constexpr (std::is_same_v<N, SessionOver>) {
                            cx.emit(SetupEvent::SessionEnded);
                        } else {
                            // How the writer came is kept in the view, and `submit` passes it on
                            // with the answers.
                            view.entry_ = next.entry;
                            view.read_name(window, cx);
                        }
                    },
                    after_record(seen));
            });
        });
        // There are two layers to check: the window's update can fail, and so can the view's
        // inside it. Either way there is nothing left to show a result in.
        if (!applied || !*applied) {
            util::log::debug(target, "setting up closed while it was read");
        }
    });
}

// Second reading stage: looks for a name in the profile and with the sign-in provider, then opens
// the first question. No failure here ends the set-up; at worst the writer is asked for a name.
void SetupOnboarding::read_name(vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    auto const& runtime = cx.global<api::GlobalRuntime>().runtime;
    auto profile = api::on_runtime(runtime, [client = client_, signed_in = signed_in_]() mutable {
        return run<std::optional<api::account::Profile>>(std::move(client), signed_in,
                                                         [](api::Client const& c, std::string const& token) { return c.profile(token); });
    });
    // Both lookups are handed to the runtime before either is awaited, so the second doesn't have
    // to wait for the first one's answer.
    auto display = api::on_runtime(runtime, [signed_in = signed_in_] { return signed_in.provider_profile(); });
    task_ = cx.spawn_in(window, [profile = std::move(profile), display = std::move(display)](
                                    vorn::WeakEntity<SetupOnboarding> self, vorn::AsyncWindowContext acx) mutable -> vorn::Task<void> {
        std::optional<api::account::Profile> known;
        // `read` is the join and `*read` the request's outcome, so `**read` is the profile, which
        // may be absent. A failed read leaves `known` empty and counts as having no profile.
        if (auto read = co_await api::joined(std::move(profile)); read && *read) {
            known = std::move(**read);
        }
        std::optional<std::string> display_name;
        auto looked_up = co_await api::joined(std::move(display));
        // A lookup that stopped and one that was answered with an error are logged apart, but both
        // leave `display_name` empty.
        if (!looked_up) {
            util::log::warn(target, "reading the account's name stopped: {}", looked_up.error().message());
        } else if (!*looked_up) {
            util::log::warn(target, "the account's name could not be read: {}", looked_up->error());
        } else {
            display_name = std::move((*looked_up)->display_name);
        }
        FirstQuestion first = first_question(known, display_name);
        auto applied = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](SetupOnboarding& view, vorn::Context<SetupOnboarding>& cx) {
                // With the task cleared the view is no longer busy, so the question opened next
                // can be answered.
                view.task_.reset();
                view.pending_name_ = std::move(first.pending_name);
                view.go_to(first.step, window, cx);
            });
        });
        if (!applied || !*applied) {
            util::log::debug(target, "setting up closed while the name was read");
        }
    });
}

// Each entry to a step starts without a problem and with fresh focus handles, one for each card in
// the order of `choices(step)`. The handles must exist before `focus_question` runs, which focuses
// the first of them.
void SetupOnboarding::go_to(SetupStep step, vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    step_ = step;
    problem_.reset();
    choice_focus_.clear();
    std::size_t const cards = choices(step).size();
    for (std::size_t i = 0; i < cards; ++i) {
        vorn::FocusHandle handle = cx.focus_handle();
        handle.set_tab_stop(true);
        choice_focus_.push_back(std::move(handle));
    }
    focus_question(window, cx);
    cx.notify();
}

void SetupOnboarding::focus_question(vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    switch (step_) {
    case SetupStep::Loading: return;
    case SetupStep::Name: window.input()->focus(name_field_.read(cx).focus_handle, cx); return;
    case SetupStep::Birthday: window.input()->focus(birthday_field_.read(cx).focus_handle, cx); return;
    case SetupStep::WritingType:
    case SetupStep::HelpArea:
        // `front()` on an empty vector is undefined, so a step without cards leaves the focus
        // where it is.
        if (!choice_focus_.empty()) {
            window.input()->focus(choice_focus_.front(), cx);
        }
        return;
    }
}

// Only marks the card; nothing is sent until `submit`. Clicking another card of the same step
// replaces the earlier answer, and a label that is not in the step's table leaves it as it was.
void SetupOnboarding::choose(std::string_view label, vorn::Context<SetupOnboarding>& cx)
{
    // A click is ignored while a request runs, so the answer shown can't drift from the one being
    // saved.
    if (task_ || (step_ != SetupStep::WritingType && step_ != SetupStep::HelpArea)) {
        return;
    }
    // The answer kept is the table's own label, which outlives the view.
    for (Choice const& choice : choices(step_)) {
        if (choice.label == label) {
            (step_ == SetupStep::WritingType ? writing_type_ : help_area_) = choice.label;
        }
    }
    problem_.reset();
    cx.notify();
}

// Gathers the state of all steps, lets `examine` judge the current one, and then either shows the
// rejection or sends the save. The step itself doesn't change here; `save` moves on once the
// answer has been stored.
void SetupOnboarding::submit(vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    // The guard on `task_` keeps a second Enter or click from sending the same answer twice.
    if (task_ || step_ == SetupStep::Loading) {
        return;
    }
    Answers answers;
    answers.name = name_field_.read(cx).content.text.view();
    answers.birthday = birthday_field_.read(cx).content.text.view();
    answers.order = date_order_;
    // The day is taken at each submission, so a set-up left open past midnight is checked against
    // the new day.
    answers.today = today_in_utc();
    answers.writing_type = writing_type_;
    answers.help_area = help_area_;
    answers.entry = entry_;
    if (pending_name_) {
        answers.pending_name = *pending_name_;
    }
    auto examined = examine(step_, answers);
    if (auto* rejected = std::get_if<Rejected>(&examined)) {
        problem_ = Problem{util::SharedString::from_static(rejected->message), Problem::Kind::Invalid};
        // The count rises with every rejection, even when the message is the same as before, so
        // the shake starts afresh each time.
        ++shakes_;
        focus_question(window, cx);
        cx.notify();
        return;
    }
    Save& chosen = std::get<Save>(examined);
    if (!chosen.alongside.empty()) {
        // The entry and a provider's name go with the birthday; the set-up does not wait for them,
        // so their failure is only logged and they are sent again with the next birthday saved.
        auto const& runtime = cx.global<api::GlobalRuntime>().runtime;
        std::vector<api::Call<Ran<bool>>> calls;
        for (Body& body : chosen.alongside) {
            // Each call takes its body by move, and `calls` keeps the order of `alongside`, which
            // the choice of log message below relies on.
            calls.push_back(api::on_runtime(runtime, [client = client_, signed_in = signed_in_, body = std::move(body)]() mutable {
                return run_save(std::move(client), signed_in, std::move(body));
            }));
        }
        // Being detached, this work is not held in `task_`: it neither makes the view busy nor
        // stops when the view goes. It uses only the calls it owns.
        cx.background_executor()
            .spawn([calls = std::move(calls)]() mutable -> vorn::Task<void> {
                static constexpr std::string_view failures[] = {"how the writer came could not be saved",
                                                                "the provider's name could not be saved to the profile"};
                for (std::size_t i = 0; i < calls.size(); ++i) {
                    auto done = co_await api::joined(std::move(calls[i]));
                    if (!done || !*done) {
                        // `std::min` keeps the index inside the two messages: the call at position
                        // 0 takes the first, those at 1 and beyond the second.
                        util::log::warn(target, "{}", failures[std::min<std::size_t>(i, 1)]);
                    }
                }
            })
            .detach();
    }
    // An empty `next` marks the last question.
    save(std::move(chosen.body), chosen.failure, chosen.next, window, cx);
}

// Sends one answer and stays on the question until the reply is in. `failure` is kept as a view
// through the wait and then handed to `from_static`, so it must refer to text with static
// lifetime, such as a literal.
void SetupOnboarding::save(Body body, std::string_view failure, std::optional<SetupStep> next, vorn::Window& window,
                           vorn::Context<SetupOnboarding>& cx)
{
    auto call = api::on_runtime(cx.global<api::GlobalRuntime>().runtime,
                                [client = client_, signed_in = signed_in_, body = std::move(body)]() mutable {
                                    return run_save(std::move(client), signed_in, std::move(body));
                                });
    // A retry removes the message of the failed attempt before its own result is known.
    problem_.reset();
    task_ = cx.spawn_in(window, [call = std::move(call), failure, next](vorn::WeakEntity<SetupOnboarding> self,
                                                                         vorn::AsyncWindowContext acx) mutable -> vorn::Task<void> {
        // A save that stopped is treated like one that was refused: the writer sees the message
        // and can try again.
        Ran<bool> saved = failed_if_stopped(co_await api::joined(std::move(call)), Ran<bool>(std::unexpected(Failure::Failed)));
        auto applied = acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](SetupOnboarding& view, vorn::Context<SetupOnboarding>& cx) {
                // Cleared first, so that the view accepts input again whichever branch follows. If
                // it stayed set after a failure, `submit` would ignore every retry.
                view.task_.reset();
                if (saved && next) {
                    view.go_to(*next, window, cx);
                } else if (saved) {
                    cx.emit(SetupEvent::Finished);
                } else if (saved.error() == Failure::Failed) {
                    // `step_` and the answer are left alone, so submitting again sends the same
                    // question's answer once more.
                    view.problem_ = Problem{util::SharedString::from_static(failure), Problem::Kind::Unsaved};
                    view.focus_question(window, cx);
                } else {
                    // Only an ended session is left here; no message is shown, since the writer is
                    // sent back to signing in.
                    cx.emit(SetupEvent::SessionEnded);
                }
                cx.notify();
            });
        });
        if (!applied || !*applied) {
            util::log::debug(target, "setting up closed while an answer was saved");
        }
    });
    // Redraws at once, with the old problem gone and `busy()` true while the save runs.
    cx.notify();
}

}  // namespace onboarding::setup
