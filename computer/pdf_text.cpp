// A PDF's text, read by the PDF module (computer/pdf) on first use.

#include <limits>
#include <string>

#include "computer/file_bytes.h"
#include "computer/pdf/reader.h"
#include "computer/readers.h"
#include "util/log.h"
#include "util/utf8.h"

namespace computer {

namespace {

constexpr std::string_view log_target = "computer::pdf";

void note(char const* message, std::size_t size) { util::log::debug(log_target, "{}", std::string_view(message, size)); }

}  // namespace

std::expected<std::string, ComputerError> pdf_text(std::filesystem::path const& path)
{
    if (!util::utf8::is_valid(path.native())) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    // Read once into memory: poppler reading the file itself asks the system for it in small pieces.
    auto const bytes = file_bytes(path);
    if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::unexpected(ComputerError::text_failed("poppler couldn't open it"));
    }
    auto const reader = util::module::table<pdf::Reader>(pdf::module_name);
    if (!reader) {
        util::log::warn(log_target, "no PDF can be read: {:#}", reader.error());
        return std::unexpected(ComputerError::text_failed("poppler couldn't open it"));
    }
    std::string text;
    if (!(*reader)->text(bytes->data(), bytes->size(), &text, &util::module::append_to_string, &note)) {
        return std::unexpected(ComputerError::text_failed("poppler couldn't open it"));
    }
    return util::utf8::lossy(text);
}

}  // namespace computer
