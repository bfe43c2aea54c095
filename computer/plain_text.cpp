// A plain text file's text.

#include <system_error>

#include "computer/file_bytes.h"
#include "computer/readers.h"
#include "util/utf8.h"

namespace computer {

// Reads the file within the plain_text_bytes limit, passing a read error on unchanged, and returns
// its contents as valid UTF-8.
std::expected<std::string, ComputerError> plain_text(std::filesystem::path const& path)
{
    auto bytes = sized_bytes(path, plain_text_bytes);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    std::string text = util::utf8::is_valid(*bytes) ? std::move(*bytes) : util::utf8::lossy(*bytes);
    // A byte-order mark is itself valid UTF-8, so it survives either branch above.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

}  // namespace computer
