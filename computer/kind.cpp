// A document's kind by its extension.

#include "computer/kind.h"

#include <array>
#include <string>
#include <utility>

#include "util/ascii.h"
#include "util/utf8.h"

namespace computer {

namespace {

// Tells a document's kind from its name alone, without opening it, and gives each kind a phrase to
// show. Kind::of takes the path's last component, lowers what follows its last dot and walks this
// table until a row matches; an extension with no row has no kind. The table's texts must be in
// lower case, or the lowered extension can't equal them.
constexpr std::array<std::pair<std::string_view, Kind::Value>, 18> extensions{{
    {"pdf", Kind::Pdf},
    {"doc", Kind::Word},
    {"docx", Kind::Word},
    {"rtf", Kind::RichText},
    {"rtfd", Kind::RichText},
    {"odt", Kind::OpenDocument},
    {"htm", Kind::WebPage},
    {"html", Kind::WebPage},
    {"webarchive", Kind::WebPage},
    {"md", Kind::Markdown},
    {"mdown", Kind::Markdown},
    {"markdown", Kind::Markdown},
    {"fountain", Kind::Fountain},
    {"org", Kind::Org},
    {"txt", Kind::PlainText},
    {"text", Kind::PlainText},
    {"fdx", Kind::FinalDraft},
    {"scriv", Kind::Scrivener},
}};

}  // namespace

std::optional<Kind> Kind::of(std::filesystem::path const& path)
{
    // A folder named with a slash at its end ("Novel.scriv/") is still named by its last part.
    auto const last = path.has_filename() || !path.has_parent_path() ? path.filename() : path.parent_path().filename();
    std::string const name = last.native();
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    auto const point = name.rfind('.');
    // A dot at the front or at the end leaves no extension: ".profile" and "draft." have no kind,
    // while "draft.old.md" is split at its last dot and gives "md".
    if (point == std::string::npos || point == 0 || point + 1 == name.size()) {
        return std::nullopt;
    }
    std::string_view const extension = std::string_view(name).substr(point + 1);
    if (!util::utf8::is_valid(extension)) {
        return std::nullopt;
    }
    std::string const lowered = util::ascii::lowered(extension);
    for (auto const& [text, kind] : extensions) {
        if (text == lowered) {
            return Kind(kind);
        }
    }
    return std::nullopt;
}

std::string_view Kind::label() const
{
    switch (value_) {
    case Pdf: return "PDF document";
    case Word: return "Word document";
    case RichText: return "Rich Text document";
    case OpenDocument: return "OpenDocument text";
    case WebPage: return "Web page";
    case Markdown: return "Markdown document";
    case Fountain: return "Fountain screenplay";
    case Org: return "Org document";
    case PlainText: return "Plain text document";
    case FinalDraft: return "Final Draft screenplay";
    case Scrivener: return "Scrivener project";
    }
    // Reached only by a value outside the enumerators; with no default in the switch, a compiler
    // can warn of a kind that has no label.
    return "document";
}

}  // namespace computer
