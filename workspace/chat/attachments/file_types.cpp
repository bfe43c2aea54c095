// The file types a chat message may carry.

#include "workspace/chat/attachments/file_types.h"

#include <algorithm>
#include <array>

namespace workspace::chat::attachments {

namespace file_type_rows {

// Each extension list is a named array at namespace scope because a row keeps only a span over it,
// so the list has to live as long as the table. Entries are lower case and carry no dot.
constexpr std::array<std::string_view, 2> jpeg{"jpg", "jpeg"};
constexpr std::array<std::string_view, 1> png{"png"};
constexpr std::array<std::string_view, 1> gif{"gif"};
constexpr std::array<std::string_view, 1> webp{"webp"};
constexpr std::array<std::string_view, 1> pdf{"pdf"};
constexpr std::array<std::string_view, 1> docx{"docx"};
constexpr std::array<std::string_view, 1> odt{"odt"};
constexpr std::array<std::string_view, 1> rtf{"rtf"};
constexpr std::array<std::string_view, 2> html{"html", "htm"};
constexpr std::array<std::string_view, 1> xhtml{"xhtml"};
constexpr std::array<std::string_view, 1> txt{"txt"};
constexpr std::array<std::string_view, 1> md{"md"};
constexpr std::array<std::string_view, 1> csv{"csv"};

// Columns are MIME type, extensions, limit in mebibytes and whether it is a picture. A limit of 10
// means 10 × 1,048,576 = 10,485,760 bytes.
constexpr std::array<FileType, 13> rows{{
    {"image/jpeg", jpeg, 10, true},
    {"image/png", png, 10, true},
    {"image/gif", gif, 10, true},
    {"image/webp", webp, 10, true},
    {"application/pdf", pdf, 20, false},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", docx, 20, false},
    {"application/vnd.oasis.opendocument.text", odt, 20, false},
    {"application/rtf", rtf, 10, false},
    {"text/html", html, 5, false},
    {"application/xhtml+xml", xhtml, 5, false},
    {"text/plain", txt, 5, false},
    {"text/markdown", md, 5, false},
    {"text/csv", csv, 5, false},
}};

}  // namespace file_type_rows

std::span<FileType const> file_types() { return file_type_rows::rows; }

// The comparison is exact, so "JPG" finds nothing while "jpg" finds the first row. An empty
// extension matches no row either. The returned row is a copy whose views still point at the
// static table.
std::optional<FileType> file_type(std::string_view extension)
{
    for (FileType const& row : file_type_rows::rows) {
        if (std::ranges::find(row.extensions, extension) != row.extensions.end()) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace workspace::chat::attachments
