#pragma once

#include "workspace/commands/actions.h"
#include "workspace/commands/transfer_guard.h"
#include "workspace/transfers/actions.h"
#include "workspace/shell/root.h"

// The project and page commands on the workspace's root, beside the shell's: keys, menus and rows
// dispatch them anywhere inside the workspace. `W` is the workspace.
namespace workspace::commands {

template <typename W>
vorn::Div install_command_handlers(vorn::Div root, vorn::Context<W>& cx)
{
    using shell::detail::handler;
    using vorn::Window;
    return std::move(root)
        .template on_action<NewProject>(
            handler<NewProject>(cx, [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.new_project(window, cx); }))
        .template on_action<NewPage>(
            handler<NewPage>(cx, [](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.new_page(window, cx); }))
        .template on_action<RenameProject>(handler<RenameProject>(
            cx, [](W& w, RenameProject const& a, Window& window, vorn::Context<W>& cx) { w.rename_project(a.id, window, cx); }))
        .template on_action<RenamePage>(handler<RenamePage>(
            cx, [](W& w, RenamePage const& a, Window& window, vorn::Context<W>& cx) { w.rename_page(a.id, window, cx); }))
        .template on_action<DeleteProject>(handler<DeleteProject>(
            cx, [](W& w, DeleteProject const& a, Window& window, vorn::Context<W>& cx) { w.delete_project(a.id, window, cx); }))
        .template on_action<DeletePage>(handler<DeletePage>(
            cx, [](W& w, DeletePage const& a, Window& window, vorn::Context<W>& cx) { w.delete_page(a.id, window, cx); }))
        .template on_action<TrashProject>(handler<TrashProject>(
            cx, [](W& w, TrashProject const& a, Window& window, vorn::Context<W>& cx) { w.trash_project(a.id, window, cx); }))
        .template on_action<DuplicateProject>(handler<DuplicateProject>(
            cx, [](W& w, DuplicateProject const& a, Window& window, vorn::Context<W>& cx) { w.duplicate_project(a.id, window, cx); }))
        .template on_action<workspace::transfers::ImportManuscript>(handler<workspace::transfers::ImportManuscript>(
            cx, [](W& w, workspace::transfers::ImportManuscript const& a, Window& window, vorn::Context<W>& cx) {
                w.guard_transfer({transfers::TransferRequest::Import{a.project}}, window, cx);
            }))
        .template on_action<workspace::transfers::ExportProject>(handler<workspace::transfers::ExportProject>(
            cx, [](W& w, workspace::transfers::ExportProject const& a, Window& window, vorn::Context<W>& cx) {
                w.guard_transfer({transfers::TransferRequest::Export{a.project}}, window, cx);
            }))
        .template on_action<TogglePin>(
            handler<TogglePin>(cx, [](W& w, TogglePin const& a, Window&, vorn::Context<W>& cx) { w.toggle_pin(a.id, cx); }));
}

}  // namespace workspace::commands
