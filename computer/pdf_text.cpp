// A PDF's text through poppler, its pages read on a few threads.

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poppler-document.h>
#include <poppler-page.h>

#include "computer/file_bytes.h"
#include "computer/readers.h"
#include "util/log.h"
#include "util/utf8.h"

namespace computer {

namespace {

// Reading a page's text is poppler's whole cost (its content stream parsed, each glyph placed), and
// pages are read apart; a long document is shared out between a few threads.
constexpr unsigned most_threads = 4;
constexpr int pages_per_thread = 8;

// poppler reports a damaged file's every flaw on standard error; they belong in the log.
void quiet_poppler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        poppler::set_debug_error_function(
            [](std::string const& message, void*) { util::log::debug("computer::pdf", "{}", message); }, nullptr);
    });
}

std::unique_ptr<poppler::document> opened(std::string const& bytes)
{
    // The bytes are not copied; they outlive every document made over them.
    return std::unique_ptr<poppler::document>(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
}

// Takes the next page not yet taken until none is left, and sets its text in `texts`.
void read_pages(poppler::document const& document, std::atomic<int>& next, std::vector<std::string>& texts)
{
    for (int i = next++; i < static_cast<int>(texts.size()); i = next++) {
        std::unique_ptr<poppler::page> page(document.create_page(i));
        if (page) {
            // Poppler's reading order: blocks gathered into columns, each read to its end. Its
            // physical layout would set the columns side by side, line by line, and pad them.
            auto const bytes = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
            // Poppler ends each page with line feeds and a form feed of its own; the pages are
            // joined with one line feed instead.
            auto end = bytes.end();
            while (end != bytes.begin() && (end[-1] == '\f' || end[-1] == '\n')) {
                --end;
            }
            texts[i].assign(bytes.begin(), end);
        }
    }
}

}  // namespace

std::expected<std::string, ComputerError> pdf_text(std::filesystem::path const& path)
{
    if (!util::utf8::is_valid(path.native())) {
        return std::unexpected(ComputerError::unreadable_kind());
    }
    quiet_poppler();
    // Read once into memory: poppler reading the file itself asks the system for it in small pieces.
    auto const bytes = file_bytes(path);
    if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::unexpected(ComputerError::text_failed("poppler couldn't open it"));
    }
    auto const document = opened(*bytes);
    if (!document || document->is_locked()) {
        return std::unexpected(ComputerError::text_failed("poppler couldn't open it"));
    }
    std::vector<std::string> texts(static_cast<std::size_t>(std::max(0, document->pages())));
    std::atomic<int> next{0};
    {
        // One document is never used by two threads at once; each helper opens its own.
        auto const threads = std::clamp<unsigned>(static_cast<unsigned>(texts.size() / pages_per_thread), 1,
                                                  std::min(most_threads, std::max(1u, std::thread::hardware_concurrency())));
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) {
            helpers.emplace_back([&] {
                if (auto const own = opened(*bytes)) {
                    read_pages(*own, next, texts);
                }
            });
        }
        read_pages(*document, next, texts);
    }
    std::string text;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += texts[i];
    }
    return util::utf8::lossy(text);
}

}  // namespace computer
