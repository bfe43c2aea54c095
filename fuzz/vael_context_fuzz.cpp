// Contexts built from random pages and selections. The fuzzer's bytes choose the page's blocks
// (through a seeded generator), one long paragraph of its own text that may push the page past the
// text limit, and the selection's two ends. Whatever the page, the context keeps its bounds (at
// most 120 blocks, 60,000 characters of text, ordered positions) and is written and read back
// equal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "api/tests/vael_context_fake.h"
#include "api/vael/page_blocks.h"
#include "api/vael/page_text.h"
#include "document/tests/random_documents.h"
#include "fuzz/vael_round_trip.h"

namespace {

using namespace api::vael::context;

struct Bytes {
    std::uint8_t const* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint64_t take(std::size_t count)
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = (value << 8) | (at < size ? data[at++] : 0);
        }
        return value;
    }
    std::string_view rest() const { return {reinterpret_cast<char const*>(data + at), size - std::min(at, size)}; }
};

[[noreturn]] void broken(char const* what, std::string const& written)
{
    std::fprintf(stderr, "%s\n%s\n", what, written.c_str());
    std::abort();
}

std::size_t chars(std::string_view text)
{
    std::size_t count = 0;
    for (char const c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The page's document: random blocks with one long paragraph among them.
document::Document page_of(Bytes& bytes)
{
    auto const seed = static_cast<unsigned>(bytes.take(4));
    std::size_t const count = 1 + bytes.take(2) % 400;
    std::size_t const place = bytes.take(2) % (count + 1);
    std::size_t const repeats = 1 + bytes.take(2) % 20'000;
    document::testing::RandomDocuments random(seed);
    std::vector<document::Node> blocks = random.document(count).root()->children().to_vector();
    std::string long_text;
    std::string_view const piece = bytes.rest();
    for (std::size_t i = 0; i < repeats && long_text.size() < 130'000; ++i) {
        long_text += piece;
    }
    std::vector<document::Node> inline_content;
    if (auto text = document::Node::text(long_text)) {
        inline_content.push_back(*text);
    }
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(place),
                  document::Node::element_node(document::NodeKind::paragraph(), std::move(inline_content)));
    return document::Document(document::Node::element_node(document::NodeKind::doc(), std::move(blocks)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Bytes bytes{data, size};
    std::uint64_t const flags = bytes.take(1);
    std::uint64_t anchor = bytes.take(8);
    std::uint64_t head = bytes.take(8);
    api::testing_support::FakeWindow window;
    window.at = PagePlace{"pr-1", "page-1"};
    OpenPage page;
    page.page_id = "page-1";
    page.title = "Title";
    page.index = bytes.take(8);
    page.session_id = "6f1c1b52-7c39-4c55-8d7c-0b1f3e6a2d11";
    page.version = bytes.take(2);
    page.saved = (flags & 1) != 0;
    page.document = page_of(bytes);
    // Mostly inside the page, as an editor's selection is; now and then anywhere at all.
    std::size_t const end = page.document.content_size();
    if ((flags & 2) == 0) {
        anchor %= end + 1;
        head %= end + 1;
    }
    page.anchor = anchor;
    page.head = head;
    window.page = page;

    Context const context = build(window);
    std::string const written = api::json::write_json(context).value();
    if (!context.document) {
        broken("the open page is not described", written);
    }
    Document const& described = *context.document;
    if (described.blocks.size() > max_blocks || chars(described.text) > max_page_text ||
        described.selection_from > described.selection_to || described.end > end) {
        broken("the page leaves its bounds", written);
    }
    std::uint32_t last_to = 0;
    for (Block const& block : described.blocks) {
        if (block.from > block.to || block.from < last_to || chars(block.text) > max_block_text) {
            broken("the blocks are out of order or too long", written);
        }
        last_to = block.to;
    }
    fuzz_vael::check_written(context);
    for (bool const buffered : {false, true}) {
        auto const read = fuzz_vael::read<Context>(written, buffered);
        if (!read || *read != context) {
            broken("the context does not read back equal", written);
        }
    }
    return 0;
}
