// The page's plain text as a request context carries it, cut to its limit.

#include "api/vael/page_text.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "document/text.h"
#include "util/fatal.h"
#include "util/utf8.h"

namespace api::vael::context {

namespace {

// The head is kept short so that most of what is sent is the end of the page, where the writer
// most often works; head, marker, tail and the blank lines around the marker make 60,000.
constexpr std::size_t head_chars = 20'000;
constexpr std::size_t tail_chars = 39'993;
constexpr std::string_view marker = "\n\n[…]\n\n";

// A long page is counted on every request and every receipt, so eight bytes are taken at a time:
// a continuation byte is the one with its top bit set and the next one clear.
std::size_t char_count(std::string_view text)
{
    constexpr std::uint64_t top_bits = 0x8080808080808080;
    std::size_t continuations = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        continuations += static_cast<std::size_t>(std::popcount(word & ~(word << 1) & top_bits));
    }
    for (; at < text.size(); ++at) {
        continuations += util::utf8::is_boundary(static_cast<unsigned char>(text[at])) ? 0 : 1;
    }
    return text.size() - continuations;
}

// The byte offset after the first `chars` characters.
std::size_t offset_after(std::string_view text, std::size_t chars)
{
    std::size_t offset = 0;
    for (; offset < text.size(); ++offset) {
        if (util::utf8::is_boundary(static_cast<unsigned char>(text[offset]))) {
            if (chars == 0) {
                break;
            }
            --chars;
        }
    }
    return offset;
}

// The byte offset of the last `chars` characters, found from the end so that a long page is not
// walked twice.
std::size_t offset_of_last(std::string_view text, std::size_t chars)
{
    std::size_t offset = text.size();
    while (offset > 0 && chars > 0) {
        --offset;
        if (util::utf8::is_boundary(static_cast<unsigned char>(text[offset]))) {
            --chars;
        }
    }
    return offset;
}

}  // namespace

std::string page_text(document::Node const& root)
{
    auto text = document::text::text_between(root, 0, root->content_size(), "\n\n", "\n");
    if (!text) {
        util::fatal("a document's whole content always resolves");
    }
    return std::move(*text);
}

std::string cut_page_text(std::string text)
{
    std::size_t const count = char_count(text);
    if (count <= max_page_text) {
        return text;
    }
    std::string_view const whole = text;
    std::string_view head = whole.substr(0, offset_after(whole, head_chars));
    // A pair at the very start would leave no head at all.
    if (auto const last = head.rfind("\n\n"); last != std::string_view::npos && last > 0) {
        head = head.substr(0, last);
    }
    std::string_view tail = whole.substr(offset_of_last(whole, tail_chars));
    if (auto const first = tail.find("\n\n"); first != std::string_view::npos) {
        tail = tail.substr(first + 2);
    }
    std::string cut;
    cut.reserve(head.size() + marker.size() + tail.size());
    cut.append(head).append(marker).append(tail);
    return cut;
}

}  // namespace api::vael::context
