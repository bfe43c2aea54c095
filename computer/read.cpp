// Reading any document's plain text by its kind.

#include "computer/read.h"

#include "computer/final_draft.h"
#include "computer/readers.h"
#include "computer/scrivener.h"

namespace computer {

// Chooses a reader from the kind that Kind::of finds for the path, and hands back that reader's
// text or error. The four text-like kinds share plain_text, and five others go to document_text
// along with their kind. A Scrivener project takes two steps: its parts are read, with rich_text
// passed in, and then turned into one text.
std::expected<std::string, ComputerError> read(std::filesystem::path const& path)
{
    auto const kind = Kind::of(path);
    if (!kind) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    switch (*kind) {
    case Kind::PlainText:
    case Kind::Markdown:
    case Kind::Fountain:
    case Kind::Org: return plain_text(path);
    case Kind::FinalDraft: return final_draft::text(path);
    case Kind::Scrivener: {
        auto parts = scrivener::read(path, rich_text);
        if (!parts) {
            return std::unexpected(parts.error());
        }
        return scrivener::text(*parts);
    }
    case Kind::Pdf:
    case Kind::Word:
    case Kind::RichText:
    case Kind::OpenDocument:
    case Kind::WebPage: return document_text(path, *kind);
    }
    // The switch has no default, so a value it does not list ends here.
    return std::unexpected(ComputerError::unreadable_kind());
}

}  // namespace computer
