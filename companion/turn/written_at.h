#pragma once

#include "api/vael/command.h"
#include "editor/agent/write.h"

namespace workspace::vael::turn {

// Where the editor puts a companion's text, by the command's placement: the same for the text a
// command writes and for its live draft, so that the text lands where the writer watched it type.
inline editor::agent::write::Placement written_at(api::vael::command::Placement placement)
{
    using P = api::vael::command::Placement;
    using W = editor::agent::write::Placement;
    switch (placement) {
    case P::end:
        return W::End;
    case P::cursor:
        return W::Cursor;
    case P::before:
        return W::Before;
    case P::after:
        return W::After;
    case P::paragraph_end:
        return W::ParagraphEnd;
    }
    return W::End;
}

}  // namespace workspace::vael::turn
