// The PDF module: a PDF's text through poppler, its pages read on a few threads.

#include "computer/pdf/reader.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poppler-document.h>
#include <poppler-page.h>

namespace computer::pdf {

namespace {

// Reading a page's text is poppler's whole cost (its content stream parsed, each glyph placed), and
// pages are read apart; a long document is shared out between a few threads.
constexpr unsigned most_threads = 4;
constexpr int pages_per_thread = 8;

// poppler reports a damaged file's every flaw on standard error; they belong in the program's log.
void quiet_poppler(Note note)
{
    static Note kept = note;
    static std::once_flag once;
    std::call_once(once, [] {
        poppler::set_debug_error_function([](std::string const& message, void*) { kept(message.data(), message.size()); },
                                          nullptr);
    });
}

std::unique_ptr<poppler::document> opened(char const* bytes, std::size_t size)
{
    // The bytes are not copied; they outlive every document made over them.
    return std::unique_ptr<poppler::document>(poppler::document::load_from_raw_data(bytes, static_cast<int>(size)));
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

bool read(char const* bytes, std::size_t size, void* sink, util::module::Append append)
{
    auto const document = opened(bytes, size);
    if (!document || document->is_locked()) {
        return false;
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
                if (auto const own = opened(bytes, size)) {
                    read_pages(*own, next, texts);
                }
            });
        }
        read_pages(*document, next, texts);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            append(sink, "\n", 1);
        }
        append(sink, texts[i].data(), texts[i].size());
    }
    return true;
}

bool text(char const* bytes, std::size_t size, void* sink, util::module::Append append, Note note)
{
    quiet_poppler(note);
    // Nothing is thrown across the module's edge: a file that runs it out of memory, or a helper
    // thread the system will not start, is a file that was not read.
    try {
        return read(bytes, size, sink, append);
    } catch (...) {
        return false;
    }
}

Reader const reader{{Reader::version, sizeof(Reader)}, &text};

}  // namespace

}  // namespace computer::pdf

ORLITH_MODULE(computer::pdf::reader)
