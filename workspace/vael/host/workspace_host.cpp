// The host the workspace makes its companion with.

#include "workspace/vael/host/workspace_host.h"

#include <utility>
#include <variant>

#include "api/vael/context.h"
#include "editor/editor.h"
#include "ui/popup_opening.h"
#include "util/overloaded.h"
#include "vorn/app/async_app.h"
#include "workspace/menus/menus.h"
#include "workspace/navigation/history.h"
#include "workspace/navigation/place.h"
#include "workspace/side_panel/beside.h"
#include "companion/host/refused.h"
#include "workspace/vael/commands/chats.h"
#include "workspace/vael/guidance/glance.h"
#include "workspace/vael/host/host.h"
#include "workspace/vael/figure/menu.h"
#include "workspace/workspace.h"

namespace workspace::vael {

namespace {

// The task an update of the workspace started; none when the workspace was released.
template <typename Updated>
std::optional<vorn::Task<actions::Carried>> started(Updated updated)
{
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
    auto carried = co_await std::move(carrying);
    auto const receipt = actions::receipt_of(std::move(id), carried);
    (void)app.update([&](vorn::App& a) {
        (void)workspace.update(a, [&](Workspace& w, vorn::Context<Workspace>& c) { w.refresh_after_vael(receipt, false, c); });
    });
    co_return carried;
}

class WorkspaceHost final : public Host {
public:
    explicit WorkspaceHost(vorn::WeakEntity<Workspace> workspace) : workspace_(std::move(workspace)) {}

    bool present() const override { return workspace_.upgrade().has_value(); }

    std::optional<api::vael::context::Context> context(vorn::Window const& window, vorn::App const& app) const override
    {
        auto owner = workspace_.upgrade();
        if (!owner) {
            return std::nullopt;
        }
        return owner->read(app).vael_context(window, app);
    }

    std::optional<api::vael::context::Document> document(vorn::App const& app) const override
    {
        auto owner = workspace_.upgrade();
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

    std::optional<vorn::Task<actions::Carried>> act_on(Returned const& returned, vorn::App& app) override
    {
        return std::visit(
            util::Overloaded{
                [&](returned::Action const& carried) -> std::optional<vorn::Task<actions::Carried>> {
                    auto carrying = started(workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) {
                        return w.carry_out_vael(carried.action, carried.window, c);
                    }));
                    if (!carrying) {
                        return std::nullopt;
                    }
                    return read_after(std::move(*carrying), carried.action.id, workspace_, app.to_async());
                },
                [&](returned::Navigation const& asked) {
                    return started(workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) {
                        return w.vael_navigate(asked.navigation, asked.window, c);
                    }));
                },
                [&](returned::Receipt const& receipt) -> std::optional<vorn::Task<actions::Carried>> {
                    (void)workspace_.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) {
                        w.refresh_after_vael(receipt.receipt, receipt.service_side, c);
                    });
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
    vorn::WeakEntity<Workspace> workspace_;
};

}  // namespace

std::shared_ptr<Host> workspace_host(vorn::WeakEntity<Workspace> workspace)
{
    return std::make_shared<WorkspaceHost>(std::move(workspace));
}

}  // namespace workspace::vael
