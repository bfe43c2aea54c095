// Every executor row of the companion's actions.

#include "workspace/vael/actions/executors.h"
#include "workspace/vael/apps/use_computer.h"
#include "workspace/vael/commands/chats.h"
#include "workspace/vael/commands/outline_generation.h"
#include "workspace/vael/computer/files.h"
#include "workspace/vael/notes/notes.h"

namespace workspace::vael::actions {

Executors every_row()
{
    Executors rows;
    // The features fill one table in turn: if two install the same kind, the later call replaces
    // the earlier row, and a kind none installs stays null in `of`.
    outline_generation::install(rows);
    chats::install(rows);
    computer::install(rows);
    apps::install(rows);
    notes::install(rows);
    return rows;
}

}  // namespace workspace::vael::actions
