#include <memory>
#include <mutex>
#include <string>

#include <poppler-document.h>
#include <poppler-page.h>

#include "computer/readers.h"
#include "util/log.h"
#include "util/utf8.h"

namespace computer {

namespace {

// poppler reports a damaged file's every flaw on standard error; they belong in the log.
void quiet_poppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        poppler::set_debug_error_function(
            [](std::string const& message, void*) { util::log::debug("computer::pdf", "{}", message); }, nullptr);
    });
}

}  // namespace

std::expected<std::string, ComputerError> pdf_text(std::filesystem::path const& path)
{
    if (!util::utf8::is_valid(path.native())) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    quiet_poppler();
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.native()));
    if (!document || document->is_locked()) {
        return std::unexpected(ComputerError::text_failed("poppler couldn't open it"));
    }
    std::string text;
    for (int i = 0; i < document->pages(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (page) {
            auto const bytes = page->text().to_utf8();
            text.append(bytes.begin(), bytes.end());
        }
    }
    return util::utf8::lossy(text);
}

}  // namespace computer
