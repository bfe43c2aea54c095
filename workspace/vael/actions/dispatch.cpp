// The companion's dispatcher: each command kind to the executor that carries it out on this
// window, or to a refusal for what this version does not do.

#include <cstdlib>

#include <fmt/format.h>

#include "api/vael/run.h"
#include "ui/vael_target.h"
#include "util/utf8.h"
#include "workspace/vael/actions/executors.h"
#include "companion/host/refused.h"
#include "workspace/vael/actions/tool_checks.h"
#include "workspace/vael/commands/appearance.h"
#include "workspace/vael/page/writing.h"
#include "companion/vael.h"
#include "workspace/workspace.h"

namespace workspace {

namespace dispatching {

using vael::actions::Carried;
using Kind = api::vael::command::Kind;
namespace command = api::vael::command;

vorn::Task<Carried> ready(Carried carried) { return vorn::Task<Carried>::ready(std::move(carried)); }

// The row a feature outside the companion installed for the kind; refused when none did.
vorn::Task<Carried> installed(vael::actions::Executors const& rows, api::vael::run::Action const& action, Workspace& workspace,
                              vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (auto* executor = rows.of(action.command.kind)) {
        return executor->carry_out(action, workspace, window, cx);
    }
    return ready(std::unexpected(vael::actions::not_yet()));
}

// Points at a control drawn exactly once in the last frame, with the instruction as its caption.
Carried highlight(command::Highlight const& asked, Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    std::size_t drawn = 0;
    for (auto const& target : ui::vael_target::VaelTargets::last(window, cx)) {
        drawn += target.id == asked.target_id;
    }
    if (drawn != 1) {
        return std::unexpected(
            vael::actions::refused("That control is not currently available on screen. No app change was made.", "target_unavailable"));
    }
    workspace.point_vael(asked.target_id, asked.instruction, cx);
    return workspace.shown(asked.instruction, window, cx);
}

Carried journey(command::JourneyStep const& step, Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const milestone = api::json::Names<command::Milestone>::list[static_cast<std::size_t>(step.milestone)];
    auto const mode = step.mode == command::Teaching::demonstrate ? "demonstrate" : "guide";
    return workspace.shown(fmt::format("Adventure milestone: {}. Interaction mode: {}.", milestone, mode), window, cx);
}

// The writer's home folder, which a launch's file paths are resolved against.
std::optional<std::string_view> home_folder()
{
    char const* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return std::nullopt;
    }
    return std::string_view(home);
}

}  // namespace dispatching

vorn::Task<vael::actions::Carried> Workspace::carry_out_vael(api::vael::run::Action const& action, vorn::Window& window,
                                              vorn::Context<Workspace>& cx)
{
    using namespace dispatching;
    auto const& argument = action.command.argument;
    switch (action.command.kind) {
    case Kind::observe: {
        api::vael::run::ActionResult result;
        result.stage = api::vael::run::Stage::observed;
        result.summary = "Observed the current app and active document.";
        result.context = vael_context(window, cx);
        return ready(std::move(result));
    }
    case Kind::write_text:
        return vael::page::write_text(action, std::get<command::WriteText>(argument), *this, window, cx);
    case Kind::edit_text:
        return vael::page::edit_text(action, std::get<command::EditText>(argument), *this, window, cx);
    case Kind::undo_edit:
        return vael::page::undo_edit(std::get<command::UndoEdit>(argument), *this, window, cx);
    case Kind::set_appearance:
        return vael::appearance::set_appearance(std::get<command::AppearanceChange>(argument), *this, window, cx);
    case Kind::navigate:
        return vael_open(std::get<command::Navigation>(argument), window, cx);
    case Kind::highlight:
        return ready(highlight(std::get<command::Highlight>(argument), *this, window, cx));
    case Kind::journey:
        return ready(journey(std::get<command::JourneyStep>(argument), *this, window, cx));
    case Kind::clear_page:
        return vael::page::clear_page(action, std::get<command::ClearPage>(argument), *this, window, cx);
    case Kind::format_text:
        return vael::page::format_text(action, std::get<command::FormatText>(argument), *this, window, cx);
    case Kind::replace_text:
        return vael::page::replace_text(action, std::get<command::ReplaceText>(argument), *this, window, cx);
    case Kind::editor:
        return vael::page::editor_command(action, std::get<command::EditorCommand>(argument), *this, window, cx);
    case Kind::delete_page:
        return vael_delete_page(std::get<command::PageDeletion>(argument), window, cx);
    case Kind::delete_project:
        return vael_delete_project(std::get<command::ProjectDeletion>(argument), window, cx);
    case Kind::use_computer: {
        // Nothing reaches the driver before the call passed the companion's tool policy.
        auto prepared = vael::actions::tools::checked(std::get<command::UseComputer>(argument), home_folder());
        if (!prepared) {
            return ready(std::unexpected(std::move(prepared.error())));
        }
        return vael_use_computer(action, window, cx);
    }
    case Kind::export_document:
        return vael_export(action, std::get<command::ExportDocument>(argument), window, cx);
    case Kind::import_document:
        return vael_import(std::get<command::ImportDocument>(argument), window, cx);
    case Kind::import_file:
        return vael_import_file(std::get<command::ImportFile>(argument), window, cx);
    case Kind::import_note:
        return vael_import_note(std::get<command::ImportNote>(argument), window, cx);
    case Kind::generate_outline:
        return vael_generate_outline(action, window, cx);
    case Kind::find_files:
        return vael_find_files(action, window, cx);
    case Kind::read_file:
        return vael_read_file(action, window, cx);
    case Kind::find_notes:
        return vael_find_notes(action, window, cx);
    case Kind::read_note:
        return vael_read_note(action, window, cx);
    case Kind::create_chat:
        return vael_create_chat(action, window, cx);
    case Kind::research_chat:
        return vael_research_chat(action, window, cx);
    default:
        // Kinds 26 to 50: not in this version.
        return ready(std::unexpected(vael::actions::not_yet()));
    }
}

// The kinds the features outside the companion carry out, each through the row it installed.
vorn::Task<vael::actions::Carried> Workspace::vael_generate_outline(api::vael::run::Action const& action, vorn::Window& window,
                                                                    vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_find_files(api::vael::run::Action const& action, vorn::Window& window,
                                                              vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_read_file(api::vael::run::Action const& action, vorn::Window& window,
                                                             vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_find_notes(api::vael::run::Action const& action, vorn::Window& window,
                                                              vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_read_note(api::vael::run::Action const& action, vorn::Window& window,
                                                             vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_create_chat(api::vael::run::Action const& action, vorn::Window& window,
                                                               vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_research_chat(api::vael::run::Action const& action, vorn::Window& window,
                                                                 vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

vorn::Task<vael::actions::Carried> Workspace::vael_use_computer(api::vael::run::Action const& action, vorn::Window& window,
                                                                vorn::Context<Workspace>& cx)
{
    return dispatching::installed(companion_->rows, action, *this, window, cx);
}

}  // namespace workspace
