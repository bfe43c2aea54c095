#pragma once

#include <string_view>

#include "api/vael/command.h"
#include "api/vael/run.h"
#include "companion/host/refused.h"
#include "editor/agent/format.h"
#include "editor/agent/write.h"
#include "vorn/app/app.h"
#include "workspace/workspace.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// The companion's changes of the open page: made through the editor's companion surface once its
// live draft has finished typing, recorded as the companion's words, then saved.
namespace workspace::vael::page {

// The phrase of where a write puts its text, as the sentences say it.
std::string_view placement_phrase(api::vael::command::Placement placement);

vorn::Task<actions::Carried> write_text(api::vael::run::Action const& action, api::vael::command::WriteText const& write,
                                        Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);
vorn::Task<actions::Carried> edit_text(api::vael::run::Action const& action, api::vael::command::EditText const& edit,
                                       Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);
// Queues the report of the words the companion entered, and asks for it to be sent.
void record_vael_text(api::vael::run::Action const& action, Workspace::VaelPage const& page, std::string_view written,
                      std::string_view replaced, Workspace& workspace, vorn::Context<Workspace>& cx);

// The marks, block and alignment a format command asks for, as the editor takes them.
std::vector<document::Mark> marks_of(std::vector<api::vael::command::TextMark> const& marks);
editor::agent::format::PassageFormat passage_format(api::vael::command::FormatText const& format);

vorn::Task<actions::Carried> clear_page(api::vael::run::Action const& action, api::vael::command::ClearPage const& clear,
                                        Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);
vorn::Task<actions::Carried> format_text(api::vael::run::Action const& action, api::vael::command::FormatText const& format,
                                         Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);
vorn::Task<actions::Carried> replace_text(api::vael::run::Action const& action, api::vael::command::ReplaceText const& replace,
                                          Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);
// The editor's own operations: select, insert and replace at the companion's range, undo.
vorn::Task<actions::Carried> editor_command(api::vael::run::Action const& action, api::vael::command::EditorCommand const& asked,
                                            Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx);

// Undoes the companion's change named by the command, when the page is still as it left it.
vorn::Task<actions::Carried> undo_edit(api::vael::command::UndoEdit const& undo, Workspace& workspace, vorn::Window& window,
                                       vorn::Context<Workspace>& cx);

}  // namespace workspace::vael::page
