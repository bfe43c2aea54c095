// The companion's chats beside the page.

#include "workspace/vael/commands/chats.h"

#include "api/vael/command.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/chat/panel.h"
#include "connection/on_main.h"
#include "workspace/navigation/history.h"
#include "workspace/side_panel/side_panel.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/commands/app.h"
#include "workspace/vael/host/start_in.h"
#include "workspace/workspace.h"

namespace workspace::vael::chats {

namespace {

using actions::Carried;
using api::vael::run::Outcome;

// POST chat/sessions for the companion: the action's id names the session, so that a repeated
// attempt names the same one. Started at once; the task only waits.
vorn::Task<std::expected<api::chat_sessions::ChatSession, Refusal>> start_chat(std::string session_id, std::string project,
                                                                                std::optional<std::string> title, Workspace const& w,
                                                                                vorn::App& app)
{
    // The lambda takes the id, project and title by move, so the request owns its strings and
    // refers to none of this function's parameters. The references `w` and `app` are used only
    // before `start_chat` returns, which lets the returned task outlive them.
    auto call = connection::run(app, w.connection(), [session_id = std::move(session_id), project = std::move(project),
                                                      title = std::move(title)](api::Client const& client, std::string const& token) {
        // `named` is a view into the `title` the lambda owns. It stays empty when there is no
        // title, so the call can tell "no title" from a title that is an empty string.
        std::optional<std::string_view> named;
        if (title) {
            named = *title;
        }
        return client.create_chat_session(token, project, {}, named, session_id);
    });
    // `call` is a parameter and not a capture on purpose: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, which is gone at the end of this
    // statement. With a capture the resumed body would read a destroyed object.
    return [](auto call) -> vorn::Task<std::expected<api::chat_sessions::ChatSession, Refusal>> {
        auto created = co_await std::move(call);
        if (!created) {
            co_return std::unexpected(actions::refused(created.error().message(), std::nullopt));
        }
        co_return std::move(*created);
    }(std::move(call));
}

// The success of either row, with the companion context of the moment.
api::vael::run::ActionResult chat_started(std::string_view summary, api::chat_sessions::ChatSession const& session, Workspace const& w,
                                          vorn::Window const& window, vorn::App const& app)
{
    api::vael::run::ActionResult result;
    result.stage = api::vael::run::Stage::saved;
    result.summary = std::string(summary);
    result.context = w.vael_context(window, app);
    result.project_id = session.project_id;
    result.chat_session_id = session.id;
    return result;
}

// The new session opened beside the page, or why not.
vorn::Task<std::expected<api::chat_sessions::ChatSession, Refusal>> opened_beside(
    vorn::Task<std::expected<api::chat_sessions::ChatSession, Refusal>> starting, vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx)
{
    // The session has to exist before anything moves on screen. When its creation is refused the
    // coroutine ends here, so the writer stays where they were and `open_beside_page` never
    // navigates.
    auto created = co_await std::move(starting);
    if (!created) {
        co_return std::unexpected(std::move(created.error()));
    }
    auto opening = open_beside_page(self, cx, created->project_id, created->id, std::nullopt);
    auto opened = co_await std::move(opening);
    if (!opened) {
        co_return std::unexpected(std::move(opened.error()));
    }
    co_return std::move(*created);
}

// The request starts inside `carry_out` itself, and the spawned task then waits for it, opens the
// session and builds the answer. The object has no fields, so each run keeps its state in its own
// task.
class CreateChat final : public actions::Executor {
public:
    vorn::Task<Carried> carry_out(api::vael::run::Action const& action, Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) override
    {
        // `std::get` throws when the argument holds another alternative, so this executor fits
        // only the kind that `install` registers it for.
        auto const& asked = std::get<api::vael::command::NewChat>(action.command.argument);
        // Trimming comes before the empty test, so a title of blanks counts as none: "  Plot  " is
        // sent as "Plot", while "   " becomes `std::nullopt`.
        std::string title(util::utf8::trim_white_space(asked.title));
        auto starting = start_chat(action.id.text, asked.project_id, title.empty() ? std::nullopt : std::optional(std::move(title)), w, cx);
        // The task gets a weak handle to the workspace and no reference from `carry_out`, because
        // the workspace or its window may close during the waits. The lambda is `mutable` so that
        // `starting` can be moved out of its capture.
        return cx.spawn_in(window, [starting = std::move(starting)](vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable
                           -> vorn::Task<Carried> {
            auto opening = opened_beside(std::move(starting), self, cx);
            auto session = co_await std::move(opening);
            if (!session) {
                co_return std::unexpected(std::move(session.error()));
            }
            // The context is read only after the session has opened, through a fresh look-up of
            // workspace and window. An empty `result` means one of them went away after the
            // opening, and the action then ends as cancelled although the session exists.
            auto result = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                return chat_started(opened_summary, *session, w, window, c);
            });
            if (!result) {
                co_return std::unexpected(closed("the workspace or its window"));
            }
            co_return std::move(*result);
        });
    }
};

// Works as `CreateChat` does up to the opened session, then hands the prompt to the chat panel and
// waits to hear whether it was sent. The session remains either way; only the answer differs.
class ResearchChat final : public actions::Executor {
public:
    vorn::Task<Carried> carry_out(api::vael::run::Action const& action, Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) override
    {
        auto const& asked = std::get<api::vael::command::Research>(action.command.argument);
        auto starting = start_chat(action.id.text, asked.project_id, std::nullopt, w, cx);
        // `asked` refers into the action, which this task may outlive, so the prompt is copied
        // into the capture.
        return cx.spawn_in(window, [starting = std::move(starting), prompt = asked.prompt](vorn::WeakEntity<Workspace> self,
                                                                                           vorn::AsyncWindowContext cx) mutable -> vorn::Task<Carried> {
            auto opening = opened_beside(std::move(starting), self, cx);
            auto session = co_await std::move(opening);
            if (!session) {
                co_return std::unexpected(std::move(session.error()));
            }
            // The chat panel keeps the prompt until it sends it into the session, a newer one
            // replaces it, or 20 s pass.
            auto handed = in_workspace(self, cx, [&](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
                // `handed` ends up with two layers: no outer value means the workspace or window
                // is gone, and an empty inner receiver means there was no chat panel to take the
                // prompt. The second case isn't an error here; it falls through to the unsent
                // refusal below.
                std::optional<runtime::OneshotReceiver<bool>> receiver;
                if (auto chat = w.side_panel().chat()) {
                    receiver = chat->update(c, [&](chat::ChatPanel& panel, vorn::Context<chat::ChatPanel>& pc) {
                        return panel.send_on_open(session->id, prompt, pc);
                    });
                }
                return receiver;
            });
            if (!handed) {
                co_return std::unexpected(closed("window not found"));
            }
            bool sent = false;
            if (*handed) {
                // This wait stays outside `in_workspace`, whose callback can't suspend. An answer
                // without a value counts as unsent, just as an explicit false does.
                auto answer = co_await std::move(**handed);
                sent = answer.has_value() && *answer;
            }
            auto result = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> Carried {
                if (sent) {
                    return chat_started(sent_summary, *session, w, window, c);
                }
                // The refusal carries the same context, project and session ids as a success
                // would, because the chat was created and opened even though the request didn't go
                // into it.
                auto refusal = actions::refused(unsent_summary, unsent_code);
                refusal->result.context = w.vael_context(window, c);
                refusal->result.project_id = session->project_id;
                refusal->result.chat_session_id = session->id;
                return std::unexpected(std::move(refusal));
            });
            if (!result) {
                co_return std::unexpected(closed("the workspace or its window"));
            }
            // `result` wraps a whole `Carried`, so this passes on either the success or the unsent
            // refusal built above.
            co_return std::move(*result);
        });
    }
};

}  // namespace

Refusal closed(std::string_view error)
{
    // What was found gone goes to the log only. The caller gets the fixed `window_gone` text, no
    // code, and a cancelled outcome instead of a failed one.
    util::log::debug(log_target, "the window closed as Vael started a chat: {}", error);
    return actions::refused(window_gone, std::nullopt, Outcome::cancelled);
}

vorn::Task<std::expected<void, Refusal>> open_beside_page(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx, std::string project,
                                                          std::string session_id,
                                                          std::optional<api::chat_sessions::ChatSessionWithMessages> opened)
{
    auto went = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto const& here = w.history().current;
        // Being in the project isn't enough, since the chat opens beside a page: from the
        // project's canvas, or from a page of another project, this still navigates. On a page of
        // `project` the writer stays on that page, whichever it is.
        if (!here.is<navigation::Place::Page>() || !here.belongs_to(project)) {
            w.navigate(navigation::Place::Project{project}, window, c);
        }
        return true;
    });
    if (!went) {
        co_return std::unexpected(closed("the workspace or its window"));
    }
    // The companion's page wait: a page of the project open with its editor, or its refusal.
    auto waiting = in_workspace(self, cx, [&](Workspace&, vorn::Window& window, vorn::Context<Workspace>& c) {
        return app::page_opened(project, std::nullopt, window, c);
    });
    if (!waiting) {
        co_return std::unexpected(closed("the workspace or its window"));
    }
    if (auto shown = co_await std::move(*waiting); !shown) {
        co_return std::unexpected(std::move(shown.error()));
    }
    auto done = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // The messages in `opened` are used only when they belong to the session asked for:
        // `opened` for "s1" with `session_id` "s2" opens "s2" by its id. Both executors above pass
        // nothing and take the second branch.
        if (opened && opened->session.id == session_id) {
            w.show_opened_chat(std::move(*opened), window, c);
        } else {
            (void)w.open_chat_session(session_id, std::nullopt, window, c);
        }
        return true;
    });
    if (!done) {
        co_return std::unexpected(closed("the workspace or its window"));
    }
    co_return std::expected<void, Refusal>{};
}

void install(actions::Executors& rows)
{
    // One shared object serves all actions of a kind, which holds only as long as the executors
    // keep no state between runs.
    rows.install(api::vael::command::Kind::create_chat, std::make_shared<CreateChat>());
    rows.install(api::vael::command::Kind::research_chat, std::make_shared<ResearchChat>());
}

}  // namespace workspace::vael::chats
