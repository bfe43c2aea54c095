// Reading and writing a kept card preview.

#include "workspace/previews/kept.h"

namespace workspace::previews {

std::expected<Kept, api::DecodeError> read_kept(std::string_view json) { return api::json::read_text<Kept>(json); }

std::string write_kept(Kept const& kept)
{
    // Two strings always write; the writer fails only on text that is not UTF-8, which the
    // document's plain text never is.
    return api::json::write_json(kept).value_or(std::string());
}

}  // namespace workspace::previews
