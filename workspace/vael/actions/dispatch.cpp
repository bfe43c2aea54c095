// The companion's dispatcher: each command kind to the executor that carries it out on this
// window, or to a refusal for what this version does not do.

#include "api/vael/run.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/appearance.h"
#include "workspace/vael/actions/refused.h"
#include "workspace/vael/page/writing.h"
#include "workspace/workspace.h"

namespace workspace {

namespace dispatching {

using vael::actions::Carried;
using Kind = api::vael::command::Kind;
namespace command = api::vael::command;

vorn::Task<Carried> ready(Carried carried) { return vorn::Task<Carried>::ready(std::move(carried)); }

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
    case Kind::export_document:
    case Kind::import_document:
    case Kind::generate_outline:
    case Kind::find_files:
    case Kind::read_file:
    case Kind::find_notes:
    case Kind::read_note:
    case Kind::use_computer:
    case Kind::import_file:
    case Kind::import_note:
    case Kind::create_chat:
    case Kind::research_chat:
        // Carried out by the feature that owns them, once it installed its row.
        if (auto const* rows = cx->try_global<vael::actions::Executors>()) {
            if (auto* executor = rows->of(action.command.kind)) {
                return executor->carry_out(action, *this, window, cx);
            }
        }
        return ready(std::unexpected(vael::actions::not_yet()));
    default:
        // Kinds 26 to 50, and the rows this window does not carry out yet.
        return ready(std::unexpected(vael::actions::not_yet()));
    }
}

}  // namespace workspace
