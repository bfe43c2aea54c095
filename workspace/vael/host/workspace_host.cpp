// The host the workspace makes its companion with.

#include "workspace/vael/host/workspace_host.h"

#include <utility>
#include <variant>

#include "api/vael/context.h"
#include "companion/host/refused.h"
#include "editor/editor.h"
#include "theme/type_scale.h"
#include "ui/popup_opening.h"
#include "util/overloaded.h"
#include "vorn/app/async_app.h"
#include "workspace/chat/answer_actions.h"
#include "workspace/chat/markdown/view.h"
#include "workspace/local/local_store.h"
#include "workspace/menus/menus.h"
#include "workspace/navigation/history.h"
#include "workspace/navigation/place.h"
#include "workspace/side_panel/beside.h"
#include "workspace/vael/commands/chats.h"
#include "workspace/vael/computer/open_on_computer.h"
#include "companion/figure/menu.h"
#include "workspace/vael/globals.h"
#include "companion/guidance/glance.h"
#include "companion/host/host.h"
#include "workspace/workspace.h"

namespace workspace::vael {

namespace {

// The task an update of the workspace started; none when the workspace was released.
template <typename Updated>
std::optional<vorn::Task<actions::Carried>> started(Updated updated)
{
    // Tested before the dereference below, since an empty result holds no task to take out.
    if (!updated) {
        return std::nullopt;
    }
    return std::move(*updated);
}

// Carries the action out, then has the workspace read again what it changed, as its receipt
// says: the workspace knows what it did, so the receipt need not come back up from the companion.
vorn::Task<actions::Carried> read_after(vorn::Task<actions::Carried> carrying, api::vael::ActionId id,
                                        vorn::WeakEntity<Workspace> workspace, vorn::AsyncApp app)
{
    // The action has to finish before the workspace reads anything again; a refresh started
    // earlier could show the state from before the change. The parameters are taken by value so
    // that they live in the coroutine's frame across this wait.
    auto carried = co_await std::move(carrying);
    // Made while `carried` is still whole, as it is returned at the end; `id` is moved because
    // this is its last use. The `false` passed on with the receipt is `service_side`: this action
    // was carried out here, by the workspace.
    auto const receipt = actions::receipt_of(std::move(id), carried);
    (void)app.update([&](vorn::App& a) {
        (void)workspace.update(a, [&](Workspace& w, vorn::Context<Workspace>& c) { w.refresh_after_vael(receipt, false, c); });
    });
    // The outcome goes back even when the workspace was released during the wait: both update
    // results above are dropped, so a refresh that could not run does not turn a finished action
    // into a failure.
    co_return carried;
}

// Bridges the companion to the workspace through a weak handle that is resolved again on every
// call. Nothing read from the workspace is cached here, so each answer reflects the moment it is
// asked for.
class WorkspaceHost final : public Host {
public:
    WorkspaceHost(vorn::WeakEntity<Workspace> workspace, local::LocalStore local)
        : workspace_(std::move(workspace)), local_(std::move(local))
    {
    }

    // True only for the moment of the call: the upgraded handle is dropped at once, so a later
    // call still has to cope with a released workspace.
    bool present() const override { return workspace_.upgrade().has_value(); }

    std::optional<api::vael::context::Context> context(vorn::Window const& window, vorn::App const& app) const override
    {
        // Kept in a local so that the strong handle lasts for the whole read below.
        auto owner = workspace_.upgrade();
        if (!owner) {
            return std::nullopt;
        }
        return owner->read(app).vael_context(window, app);
    }

    std::optional<api::vael::context::Document> document(vorn::App const& app) const override
    {
        auto owner = workspace_.upgrade();
        // None has two causes here: the workspace is released, or it has no document to give. The
        // caller cannot tell them apart.
        return owner ? owner->read(app).vael_document(app) : std::nullopt;
    }

    std::optional<vorn::Entity<editor::Editor>> editor(vorn::App const& app) const override
    {
        auto owner = workspace_.upgrade();
        return owner ? owner->read(app).vael_editor(app) : std::nullopt;
    }

    std::optional<guidance::instructions::Glance> glance(vorn::Window const& window, vorn::App const& app) const override
    {
        auto owner = workspace_.upgrade();
        if (!owner) {
            return std::nullopt;
        }
        return owner->read(app).vael_glance(window, app);
    }

    std::function<std::vector<api::vael::OpenApp>()> open_applications(vorn::App const& app) const override
    {
        // Both the global and the function inside it may be missing. Either way the result is an
        // empty `std::function`, which throws when called, so a caller has to test it first.
        auto const* open = app.try_global<computer::OpenApps>();
        if (open == nullptr || !open->list) {
            return {};
        }
        // Captures copies of the store and the list function and no reference to the app or this
        // host, so it can run later, after both calls have returned.
        return [local = local_, list = open->list] { return computer::open_on_computer(local, list); };
    }

    vorn::AnyElement answer_text(vorn::ElementId const& id, util::SharedString markdown, theme::TypeStyle const& style,
                                 bool streaming, vorn::Window& window, vorn::App& app) const override
    {
        return chat::markdown::view::Markdown{id, std::move(markdown), {}, {}, style, streaming}.render(window, app);
    }

    std::string spoken_answer(std::string_view markdown) const override { return chat::answer_actions::spoken_text(markdown); }

    std::optional<vorn::Task<actions::Carried>> act_on(Returned const& returned, vorn::App& app) override
    {
        // Each alternative gives the same optional task type, as `std::visit` requires, which is
        // why two of the lambdas spell out their return type; the third gets it from `started`.
        return std::visit(
            util::Overloaded{
                [&](returned::Action const& carried) -> std::optional<vorn::Task<actions::Carried>> {
                    // Only starts the action inside the update; the waiting is left to
                    // `read_after`, so the workspace is not held in an update meanwhile.
                    auto carrying = started(workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) {
                        return w.carry_out_vael(carried.action, carried.window, c);
                    }));
                    if (!carrying) {
                        return std::nullopt;
                    }
                    // The async handle lets the coroutine reach the app again after this call has
                    // returned and `app` can no longer be used.
                    return read_after(std::move(*carrying), carried.action.id, workspace_, app.to_async());
                },
                [&](returned::Navigation const& asked) {
                    // A navigation's task is handed back as it is, without the refresh that
                    // follows an action.
                    return started(workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) {
                        return w.vael_navigate(asked.navigation, asked.window, c);
                    }));
                },
                [&](returned::Receipt const& receipt) -> std::optional<vorn::Task<actions::Carried>> {
                    (void)workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) {
                        w.refresh_after_vael(receipt.receipt, receipt.service_side, c);
                    });
                    // A receipt only causes a refresh and leaves nothing to wait for, so none here
                    // does not mean that the workspace is gone.
                    return std::nullopt;
                },
            },
            returned);
    }

    void open_menu(vorn::Bounds<vorn::Pixels> figure, menu::Flags const& flags, vorn::Window& window, vorn::App& app) override
    {
        (void)workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) { w.open_vael_menu(figure, flags, window, c); });
    }

    void take_focus(vorn::Window& window, vorn::App& app) override
    {
        // Focus moves only when the workspace is still there and the window has an input;
        // otherwise the focus stays where it was.
        auto owner = workspace_.upgrade();
        if (auto* input = window.input(); owner && input) {
            input->focus(owner->read(app).focus_handle(), app);
        }
    }

    void redraw(vorn::App& app) override
    {
        (void)workspace_.update(app, [](Workspace&, vorn::Context<Workspace>& c) { c.notify(); });
    }

    vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>> open_chat(
        vorn::AsyncWindowContext cx, std::string project, std::string session_id,
        std::optional<api::chat_sessions::ChatSessionWithMessages> opened) override
    {
        return chats::open_beside_page(workspace_, std::move(cx), std::move(project), std::move(session_id), std::move(opened));
    }

private:
    // Weak, because a strong handle would keep the workspace alive for as long as anything holds
    // this host.
    vorn::WeakEntity<Workspace> workspace_;
    local::LocalStore local_;
};

}  // namespace

std::shared_ptr<Host> workspace_host(vorn::WeakEntity<Workspace> workspace, local::LocalStore local)
{
    // Handed out as the interface, so the class itself stays private to this source.
    return std::make_shared<WorkspaceHost>(std::move(workspace), std::move(local));
}

}  // namespace workspace::vael
