// Deep nesting read back within the schema's depth.

#include <array>
#include <random>

#include <gtest/gtest.h>

#include "document/document.h"
#include "document/html.h"
#include "document/tests/builders.h"
#include "util/json.h"

namespace document {
namespace {

using namespace testing;
using Type = NodeKind::Type;

// Every text of a tree in document order, run together.
void collect_texts(Node const& node, std::string& out)
{
    if (node->is_text()) {
        out += node->text();
    }
    for (Node const& child : node->children()) {
        collect_texts(child, out);
    }
}

std::string texts(Document const& page)
{
    std::string out;
    collect_texts(page.root(), out);
    return out;
}

// How many nodes of `type` stand one inside another on the longest such chain.
std::size_t nested(Node const& node, Type type)
{
    std::size_t deepest = 0;
    for (Node const& child : node->children()) {
        deepest = std::max(deepest, nested(child, type));
    }
    return deepest + (node->is(type) ? 1 : 0);
}

// Stored page content holding `html`: a JSON string.
std::string stored_html(std::string_view html)
{
    std::string out;
    util::json::write_string(out, html);
    return out;
}

// A page that is read must be saved and opened again as the same page: the JSON reader refuses
// trees deeper than the schema allows, so no reader may build one.
void expect_reads_back(Document const& page, std::string const& name)
{
    EXPECT_LE(page.root()->height(), max_node_depth) << name;
    auto const again = Document::from_page_content(page.to_json());
    ASSERT_TRUE(again) << name << ": " << again.error().message();
    EXPECT_EQ(*again, page) << name;
}

TEST(Nesting, HtmlNestedBeyondTheLimitKeepsItsTextAndReadsBack)
{
    // Each level opens its container and a word; the deepest quote or list that has room holds
    // the words of those nested deeper.
    struct Case {
        char const* name;
        char const* open;
        std::size_t levels;
        Type type;
        std::size_t kept;
    };
    std::vector<Case> const cases{
        {"lists that just fit", "<ul><li>", 28, Type::BulletList, 28},
        {"one list more", "<ul><li>", 29, Type::BulletList, 28},
        {"numbered lists", "<ol start=3><li>", 30, Type::OrderedList, 28},
        {"quotes that just fit", "<blockquote>", 57, Type::Blockquote, 57},
        {"one quote more", "<blockquote>", 58, Type::Blockquote, 57},
        {"quotes in list items", "<ul><li><blockquote>", 25, Type::BulletList, 19},
        {"deeper than the tree builder keeps open", "<ul><li><div>", 150, Type::BulletList, 28},
    };
    for (Case const& c : cases) {
        std::string html;
        std::string words;
        for (std::size_t i = 0; i < c.levels; ++i) {
            std::string const word = "w" + std::to_string(i);
            html += c.open + word;
            words += word;
        }
        auto const page = Document::from_page_content(stored_html(html));
        ASSERT_TRUE(page) << c.name << ": " << page.error().message();
        EXPECT_EQ(texts(*page), words) << c.name;
        EXPECT_EQ(nested(page->root(), c.type), c.kept) << c.name;
        expect_reads_back(*page, c.name);
    }
}

TEST(Nesting, PagesFoundByFuzzingReadBack)
{
    // A list item outside a list opens nested lists; text directly inside a "ul" is not an item's
    // and is left out at any depth, as "<ul>u<li>x</ul>" shows.
    struct Case {
        std::string stored;
        std::string text;
    };
    std::vector<Case> const cases{
        {R"("<li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li>/<ul>u<li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li><ul><li>>")",
         "/>"},
        {R"("<ul>u<li>x</ul>")", "x"},
    };
    for (Case const& c : cases) {
        auto const page = Document::from_page_content(c.stored);
        ASSERT_TRUE(page) << c.stored << ": " << page.error().message();
        EXPECT_EQ(texts(*page), c.text) << c.stored;
        expect_reads_back(*page, c.stored);
    }
}

TEST(Nesting, RandomDeepMarkupReadsBack)
{
    // Lists, quotes and layout opened far more often than anything is closed, with formatting,
    // breaks and code between: whatever the reader makes of it is a page that saves and opens again.
    static constexpr std::array<std::string_view, 5> opening{"<ul><li>", "<ol><li>", "<blockquote>", "<div>", "<li>"};
    static constexpr std::array<std::string_view, 9> other{"<p>", "</li>", "</ul>", "</blockquote>", "<br>",
                                                           "<pre>", "<h2>", "<b>", "</p>"};
    std::mt19937 generator(56);
    auto const pick = [&](auto const& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(generator)];
    };
    std::size_t tallest = 0;
    for (int round = 0; round < 120; ++round) {
        std::string html;
        std::size_t const length = std::uniform_int_distribution<std::size_t>(1, 300)(generator);
        for (std::size_t i = 0; i < length; ++i) {
            html += std::bernoulli_distribution(0.85)(generator) ? pick(opening) : pick(other);
            html += "w" + std::to_string(i);
        }
        auto const page = Document::from_page_content(stored_html(html));
        ASSERT_TRUE(page) << html << ": " << page.error().message();
        expect_reads_back(*page, html);
        tallest = std::max<std::size_t>(tallest, page->root()->height());
    }
    // The markup reaches the limit, or the property says little.
    EXPECT_EQ(tallest, max_node_depth);
}

}  // namespace
}  // namespace document
