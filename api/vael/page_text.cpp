#include "api/vael/page_text.h"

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

std::size_t char_count(std::string_view text)
{
    std::size_t count = 0;
    for (char const byte : text) {
        count += util::utf8::is_boundary(static_cast<unsigned char>(byte)) ? 1 : 0;
    }
    return count;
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
    std::string_view tail = whole.substr(offset_after(whole, count - tail_chars));
    if (auto const first = tail.find("\n\n"); first != std::string_view::npos) {
        tail = tail.substr(first + 2);
    }
    std::string cut;
    cut.reserve(head.size() + marker.size() + tail.size());
    cut.append(head).append(marker).append(tail);
    return cut;
}

}  // namespace api::vael::context
