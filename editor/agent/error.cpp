// The messages of a companion edit that could not be placed.

#include "editor/agent/error.h"

#include <fmt/format.h>

#include "document/replace.h"
#include "util/log.h"

namespace editor::agent {

// Turns a refused companion edit into the sentence the writer sees, and reduces document-level
// replace errors to that same vocabulary. message() chooses by kind and reads passage and count
// only for the kinds whose sentence quotes them. The two converters log the detailed cause and
// return a plain error, so the technical reason stays in the log.
std::string AgentError::message() const
{
    switch (kind) {
    case Kind::NotFound: return fmt::format("“{}” does not appear on this page as written.", passage);
    case Kind::FewerOccurrences: return fmt::format("“{}” appears only {} times on this page.", passage, count);
    case Kind::NoLongerThere: return fmt::format("“{}” is no longer where it was on this page.", passage);
    // count is the full total, while matches holds at most ten of them, so the two can differ.
    case Kind::Ambiguous: return fmt::format("“{}” appears {} times on this page.", passage, count);
    case Kind::Overlapping: return "Two of the passages overlap on this page.";
    case Kind::MixedFormatting:
        return fmt::format("“{}” mixes formatting, so Vael can't tell which formatting the replacement should keep.",
                           passage);
    case Kind::DraftPlaceChanged: return "The paragraph Vael was writing by changed. No change was made.";
    case Kind::Unplaced: return "The text could not be placed on the page. No change was made.";
    case Kind::Unformattable: return "The editor can't apply that formatting there. Nothing changed.";
    case Kind::PageChanged: return "The page changed after Vael's change, so Vael left it as it is.";
    case Kind::PreviewPending:
        return "Accept or dismiss the existing preview before asking Vael to change the page.";
    }
    // Each enumerator returns above, so only a value outside the enum gets here, and it gives an
    // empty sentence.
    return {};
}

AgentError unplaced(document::ReplaceError const& error)
{
    util::log::warn("editor::agent", "Vael's change does not fit the page: {}", error.message());
    return AgentError::plain(AgentError::Kind::Unplaced);
}

AgentError unformattable(document::ReplaceError const& error)
{
    util::log::warn("editor::agent", "Vael's formatting does not fit the page: {}", error.message());
    return AgentError::plain(AgentError::Kind::Unformattable);
}

}  // namespace editor::agent
