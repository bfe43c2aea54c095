/*
 * Adds a listener to the root element for each command that creates, renames, deletes, trashes,
 * duplicates, pins, imports or exports, and returns the element so that its building can go on. A
 * listener decides nothing itself: it calls one method of the workspace, with the action's id
 * where it has one. Import and export pass through `guard_transfer` instead of starting a transfer
 * directly.
 */
#pragma once

#include "workspace/commands/actions.h"
#include "workspace/commands/transfer_guard.h"
#include "workspace/transfers/actions.h"
#include "workspace/shell/root.h"

// The project and page commands on the workspace's root, beside the shell's: keys, menus and rows
// dispatch them anywhere inside the workspace. `W` is the workspace.
namespace workspace::commands {

// The listener bodies are checked against `W` only where this is instantiated, so `W` must be
// complete there and have every method called below with these arguments.
template <typename W>
vorn::Div install_command_handlers(vorn::Div root, vorn::Context<W>& cx)
{
    using vorn::Window;
    // The listeners depend on `W`, which makes the chained calls type-dependent: `.template` tells
    // the compiler that the `<` after it opens an argument list and is not a comparison.
    return std::move(root)
        .template on_action<NewProject>(
            cx.template listener<NewProject>([](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.new_project(window, cx); }))
        .template on_action<NewPage>(
            cx.template listener<NewPage>([](W& w, auto const&, Window& window, vorn::Context<W>& cx) { w.new_page(window, cx); }))
        .template on_action<RenameProject>(cx.template listener<RenameProject>(
            [](W& w, RenameProject const& a, Window& window, vorn::Context<W>& cx) { w.rename_project(a.id, window, cx); }))
        .template on_action<RenamePage>(cx.template listener<RenamePage>(
            [](W& w, RenamePage const& a, Window& window, vorn::Context<W>& cx) { w.rename_page(a.id, window, cx); }))
        .template on_action<DeleteProject>(cx.template listener<DeleteProject>(
            [](W& w, DeleteProject const& a, Window& window, vorn::Context<W>& cx) { w.delete_project(a.id, window, cx); }))
        .template on_action<DeletePage>(cx.template listener<DeletePage>(
            [](W& w, DeletePage const& a, Window& window, vorn::Context<W>& cx) { w.delete_page(a.id, window, cx); }))
        .template on_action<TrashProject>(cx.template listener<TrashProject>(
            [](W& w, TrashProject const& a, Window& window, vorn::Context<W>& cx) { w.trash_project(a.id, window, cx); }))
        .template on_action<DuplicateProject>(cx.template listener<DuplicateProject>(
            [](W& w, DuplicateProject const& a, Window& window, vorn::Context<W>& cx) { w.duplicate_project(a.id, window, cx); }))
        .template on_action<workspace::transfers::ImportManuscript>(cx.template listener<workspace::transfers::ImportManuscript>(
            [](W& w, workspace::transfers::ImportManuscript const& a, Window& window, vorn::Context<W>& cx) {
                // Both directions share one request type; the alternative chosen here, `Import` or
                // `Export` below, is what tells the guard them apart.
                w.guard_transfer({transfers::TransferRequest::Import{a.project}}, window, cx);
            }))
        .template on_action<workspace::transfers::ExportProject>(cx.template listener<workspace::transfers::ExportProject>(
            [](W& w, workspace::transfers::ExportProject const& a, Window& window, vorn::Context<W>& cx) {
                w.guard_transfer({transfers::TransferRequest::Export{a.project}}, window, cx);
            }))
        .template on_action<TogglePin>(
            cx.template listener<TogglePin>([](W& w, TogglePin const& a, Window&, vorn::Context<W>& cx) { w.toggle_pin(a.id, cx); }));
}

}  // namespace workspace::commands
