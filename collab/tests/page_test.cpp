// The shared page: storing nodes and the smallest updates of their text and elements.

#include <array>
#include <random>

#include <gtest/gtest.h>

#include "collab/page/shared_page.h"
#include "collab/yjs/json.h"
#include "document/document.h"
#include "document/json_read.h"
#include "document/text.h"

namespace collab::page {
namespace {

Any json(std::string_view text)
{
    auto value = yjs::parse_json(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : Any::null();
}

std::vector<Any> nodes(std::string_view list)
{
    auto value = json(list);
    return *value.array();
}

// The first top-level node of a JSON list of them, as the document model reads it.
document::Node node(std::string_view list)
{
    auto root = document::json::read::parse(list);
    EXPECT_TRUE(root) << list;
    return root ? (*root)->children()[0] : document::Node::empty_paragraph();
}

// A page holding `content` (a JSON list of top-level nodes), with a fixed client id.
struct Page {
    SharedPage page{1};

    explicit Page(std::string_view content)
    {
        page.doc().transact([&](Transaction& t) { insert_nodes(t, page.fragment(), 0, nodes(content)); });
    }
    std::string read() const { return Any(yjs::AnyArray(read_fragment(page.fragment()))).to_json(); }
    XmlElement element(std::size_t i) const { return std::get<XmlElement>(page.fragment().children()[i]); }
    // Runs `change` and returns what the transaction deleted, in UTF-16 units or children.
    template <typename F>
    std::uint64_t deleted_by(F change)
    {
        auto const before = total(page.doc().delete_set());
        page.doc().transact(change);
        return total(page.doc().delete_set()) - before;
    }
    static std::uint64_t total(yjs::DeleteSet const& set)
    {
        std::uint64_t count = 0;
        for (auto const& [client, ranges] : set.clients()) {
            for (auto const& range : ranges) {
                count += range.length;
            }
        }
        return count;
    }
};

TEST(SharedPage, StoresNodesAndReadsThemBack)
{
    struct Case {
        char const* stored;
        char const* read;
    };
    std::vector<Case> const cases{
        // Two text nodes become one XML text; a mark without attrs is an empty map and reads back
        // as its type alone.
        {R"([{"type":"paragraph","content":[{"type":"text","text":"plain "},{"type":"text","text":"bold","marks":[{"type":"bold"}]}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"plain "},{"type":"text","text":"bold","marks":[{"type":"bold"}]}]}])"},
        // No "type", a text node without "text", a child that is not an object.
        {R"([{"content":[{"type":"text"},7]}])", R"([{"type":"paragraph","content":[{"type":"paragraph"}]}])"},
        // A hard break splits the runs into two XML texts.
        {R"([{"type":"paragraph","content":[{"type":"text","text":"a"},{"type":"hardBreak"},{"type":"text","text":"b"}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"a"},{"type":"hardBreak"},{"type":"text","text":"b"}]}])"},
        // Null attributes are not stored; an element without attributes or children has neither key.
        {R"([{"type":"heading","attrs":{"level":2,"textAlign":null}},{"type":"horizontalRule","attrs":{}}])",
         R"([{"type":"heading","attrs":{"level":2}},{"type":"horizontalRule"}])"},
        // A link keeps its attrs; a mark stored as true reads back as its type alone.
        {R"([{"type":"paragraph","content":[{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"https://a.example"}},{"type":"em","attrs":true}]}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"x","marks":[{"type":"link","attrs":{"href":"https://a.example"}},{"type":"em"}]}]}])"},
        // A top-level text node is an element like any other top-level node.
        {R"([{"type":"text","text":"loose"}])", R"([{"type":"text"}])"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Page(c.stored).read(), c.read) << c.stored;
    }
}

TEST(SharedPage, CountsTextInUtf16Units)
{
    Page page(R"([{"type":"paragraph","content":[{"type":"text","text":"a😀b"},{"type":"text","text":"c","marks":[{"type":"bold"}]}]}])");
    Text text = std::get<Text>(page.element(0).children()[0]);
    EXPECT_EQ(text.length(), 5u);
    auto delta = text.delta();
    ASSERT_EQ(delta.size(), 2u);
    EXPECT_EQ(std::get<std::string>(delta[0].insert), "a😀b");
    EXPECT_EQ(std::get<std::string>(delta[1].insert), "c");

    auto runs = std::get<Runs>(grouped(json(R"([{"type":"text","text":"a😀b"}])"))[0]);
    EXPECT_EQ(characters(runs).size(), 3u);
}

TEST(SharedPage, UpdateTextEditsOnlyTheChangedMiddle)
{
    auto const runs = [](std::string_view content) { return std::get<Runs>(grouped(json(content))[0]); };
    struct Case {
        char const* name;
        char const* old_runs;
        char const* new_runs;
        std::optional<std::uint64_t> deleted_characters;  // formatting replaces format items instead
    };
    std::vector<Case> const cases{
        {"middle letter", R"([{"type":"text","text":"cat"}])", R"([{"type":"text","text":"cut"}])", 1},
        {"marks only", R"([{"type":"text","text":"one two"}])",
         R"([{"type":"text","text":"one "},{"type":"text","text":"two","marks":[{"type":"bold"}]}])", std::nullopt},
        {"last mark removed", R"([{"type":"text","text":"one "},{"type":"text","text":"two","marks":[{"type":"bold"}]}])",
         R"([{"type":"text","text":"one two"}])", std::nullopt},
        {"after a surrogate pair", R"([{"type":"text","text":"😀ab"}])", R"([{"type":"text","text":"😀b"}])", 1},
    };
    for (auto const& c : cases) {
        std::string const paragraph = fmt::format(R"([{{"type":"paragraph","content":{}}}])", c.old_runs);
        Page page(paragraph);
        Text text = std::get<Text>(page.element(0).children()[0]);
        auto deleted = page.deleted_by([&](Transaction& t) { update_text(t, text, runs(c.old_runs), runs(c.new_runs)); });
        if (c.deleted_characters) {
            EXPECT_EQ(deleted, *c.deleted_characters) << c.name;
        }
        EXPECT_EQ(page.read(), fmt::format(R"([{{"type":"paragraph","content":{}}}])", c.new_runs)) << c.name;
    }
}

TEST(SharedPage, MarksOnlyChangeKeepsTheCharacters)
{
    Page page(R"([{"type":"paragraph","content":[{"type":"text","text":"one two"}]}])");
    Text text = std::get<Text>(page.element(0).children()[0]);
    auto const before = page.page.doc().state_vector();
    page.page.doc().transact([&](Transaction& t) {
        update_text(t, text, std::get<Runs>(grouped(json(R"([{"type":"text","text":"one two"}])"))[0]),
                    std::get<Runs>(grouped(json(R"([{"type":"text","text":"one "},{"type":"text","text":"two","marks":[{"type":"bold"}]}])"))[0]));
    });
    // Only format items were added: the seven characters are the same items as before.
    EXPECT_TRUE(page.page.doc().delete_set().empty());
    EXPECT_EQ(text.to_string(), "one two");
    EXPECT_EQ(page.page.doc().state_vector().at(1), before.at(1) + 2);
}

TEST(SharedPage, TextOutOfStepIsReplacedWhole)
{
    Page page(R"([{"type":"paragraph","content":[{"type":"text","text":"abc"}]}])");
    Text text = std::get<Text>(page.element(0).children()[0]);
    auto deleted = page.deleted_by([&](Transaction& t) {
        update_text(t, text, std::get<Runs>(grouped(json(R"([{"type":"text","text":"abcd"}])"))[0]),
                    std::get<Runs>(grouped(json(R"([{"type":"text","text":"xyz"}])"))[0]));
    });
    EXPECT_EQ(deleted, 3u);
    EXPECT_EQ(text.to_string(), "xyz");
}

TEST(SharedPage, UpdateElementPairsChildrenByType)
{
    std::string const list = R"([{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"first"}]}]},{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"second"}]}]}]}])";
    std::string const swapped = R"([{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"second"}]}]},{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"first"}]}]}]}])";
    std::string const quote = R"([{"type":"blockquote","content":[{"type":"paragraph","attrs":{"textAlign":"left"},"content":[{"type":"text","text":"first"}]},{"type":"paragraph","attrs":{"textAlign":"left"},"content":[{"type":"text","text":"second"}]}]}])";
    std::string const replaced = R"([{"type":"blockquote","content":[{"type":"heading","attrs":{"textAlign":"left","level":1},"content":[{"type":"text","text":"first"}]},{"type":"paragraph","attrs":{"textAlign":"left"},"content":[{"type":"text","text":"second"}]}]}])";

    // Swapped siblings of one type are both edited in place: the elements stay.
    Page page(list);
    auto const items = page.element(0).children();
    page.page.doc().transact([&](Transaction& t) { update_element(t, page.element(0), node(list), node(swapped)); });
    EXPECT_EQ(page.read(), swapped);
    auto const after = page.element(0).children();
    EXPECT_EQ(std::get<XmlElement>(after[0]).type(), std::get<XmlElement>(items[0]).type());
    EXPECT_EQ(std::get<XmlElement>(after[1]).type(), std::get<XmlElement>(items[1]).type());

    // A child of another type takes the old one's place as a new element.
    Page other(quote);
    auto const first = std::get<XmlElement>(other.element(0).children()[0]).type();
    other.page.doc().transact([&](Transaction& t) { update_element(t, other.element(0), node(quote), node(replaced)); });
    EXPECT_EQ(other.read(), replaced);
    EXPECT_NE(std::get<XmlElement>(other.element(0).children()[0]).type(), first);
}

TEST(SharedPage, UpdateElementWritesOnlyChangedAttributes)
{
    Page page(R"([{"type":"heading","attrs":{"textAlign":"left","level":1},"content":[{"type":"text","text":"Title"}]}])");
    auto const before = page.page.doc().state_vector().at(1);
    page.page.doc().transact([&](Transaction& t) {
        update_element(t, page.element(0), node(R"([{"type":"heading","attrs":{"textAlign":"left","level":1},"content":[{"type":"text","text":"Title"}]}])"),
                       node(R"([{"type":"heading","attrs":{"textAlign":"left","level":2},"content":[{"type":"text","text":"Title"}]}])"));
    });
    EXPECT_EQ(page.read(), R"([{"type":"heading","attrs":{"textAlign":"left","level":2},"content":[{"type":"text","text":"Title"}]}])");
    EXPECT_EQ(page.page.doc().state_vector().at(1), before + 1);  // one new attribute item, nothing rewritten
}

// Nodes that share nothing (read apart, as after a change from the room) are compared by content:
// only the line that differs is edited, with and without marks around it.
TEST(SharedPage, UpdateElementComparesUnsharedNodesByContent)
{
    std::string const old_list = R"([{"type":"paragraph","content":[{"type":"text","text":"one "},{"type":"text","text":"two","marks":[{"type":"bold"}]},{"type":"hardBreak"},{"type":"text","text":"cat"},{"type":"hardBreak"},{"type":"text","text":"last"}]}])";
    std::string const new_list = R"([{"type":"paragraph","content":[{"type":"text","text":"one "},{"type":"text","text":"two","marks":[{"type":"bold"}]},{"type":"hardBreak"},{"type":"text","text":"cut"},{"type":"hardBreak"},{"type":"text","text":"last"}]}])";
    Page page(old_list);
    auto const before = page.page.doc().state_vector().at(1);
    auto const deleted = page.deleted_by([&](Transaction& t) { update_element(t, page.element(0), node(old_list), node(new_list)); });
    EXPECT_EQ(deleted, 1u);
    EXPECT_EQ(page.page.doc().state_vector().at(1), before + 1);
    EXPECT_EQ(page.read(), new_list);
}

// A shared element whose children are not what the writer's last version says takes the new
// version whole instead of an edit of the wrong child: fewer children than the version has, or a
// child of another kind where the change falls.
TEST(SharedPage, AnElementOutOfStepTakesTheNewContentWhole)
{
    struct Case {
        char const* held;
        char const* old_list;
        char const* new_list;
    };
    std::vector<Case> const cases{
        {R"([{"type":"paragraph","content":[{"type":"text","text":"only"}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"one"},{"type":"hardBreak"},{"type":"text","text":"two"}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"one"},{"type":"hardBreak"},{"type":"text","text":"too"}]}])"},
        {R"([{"type":"paragraph","content":[{"type":"hardBreak"},{"type":"text","text":"x"}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"a"},{"type":"hardBreak"}]}])",
         R"([{"type":"paragraph","content":[{"type":"text","text":"b"},{"type":"hardBreak"}]}])"},
    };
    for (auto const& c : cases) {
        Page page(c.held);
        page.page.doc().transact([&](Transaction& t) { update_element(t, page.element(0), node(c.old_list), node(c.new_list)); });
        EXPECT_EQ(page.read(), c.new_list) << c.held;
    }
}

// Containers nested one in another as a peer that knows no limit writes them: each level opens its
// container holding a paragraph with a word ("w0", "w1", ...).
struct Nesting {
    char const* open;  // `%` stands for the level's paragraph
    char const* close;
};
constexpr Nesting quote{R"({"type":"blockquote","content":[%)", "]}"};
constexpr Nesting bullets{R"({"type":"bulletList","content":[{"type":"listItem","content":[%)", "]}]}"};
constexpr Nesting numbers{R"({"type":"orderedList","content":[{"type":"listItem","content":[%)", "]}]}"};

struct Nested {
    std::string stored;
    std::string words;
};

Nested nested(std::vector<Nesting> const& levels)
{
    Nested out{"[", ""};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string const word = "w" + std::to_string(i);
        std::string const paragraph = R"({"type":"paragraph","content":[{"type":"text","text":")" + word + "\"}]}";
        std::string open = levels[i].open;
        open.replace(open.find('%'), 1, paragraph + (i + 1 < levels.size() ? "," : ""));
        out.stored += open;
        out.words += word;
    }
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        out.stored += level->close;
    }
    out.stored += "]";
    return out;
}

// The page a room opens from the shared content, which must keep every word and save as a page that
// opens again.
std::optional<document::Document> opened(Nested const& content)
{
    Page const page(content.stored);
    auto const root = document::json::read::parse(R"({"type":"doc","content":)" + page.read() + "}");
    EXPECT_TRUE(root) << content.stored << ": " << root.error().message();
    if (!root) {
        return std::nullopt;
    }
    document::Document const read(*root);
    EXPECT_LE(read.root()->height(), document::max_node_depth);
    EXPECT_EQ(document::text::text_between(read, 0, read.content_size(), "", ""), content.words);
    EXPECT_EQ(document::Document::from_page_content(read.to_json()).value(), read);
    return read;
}

TEST(SharedPage, NestingDeeperThanAPageMayIsReadFlattenedWithItsText)
{
    // The deepest quote or list with room holds the words of those nested deeper.
    using Type = document::NodeKind::Type;
    struct Case {
        char const* name;
        Nesting nesting;
        std::size_t levels;
        Type type;
        std::size_t kept;
    };
    std::vector<Case> const cases{
        {"lists that just fit", bullets, 28, Type::BulletList, 28},
        {"lists nested deeper", numbers, 60, Type::OrderedList, 28},
        {"quotes that just fit", quote, 57, Type::Blockquote, 57},
        {"quotes nested deeper", quote, 100, Type::Blockquote, 57},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const read = opened(nested(std::vector<Nesting>(c.levels, c.nesting)));
        ASSERT_TRUE(read);
        std::size_t kept = 0;
        for (document::Node node = read->root(); node->child_count() > 0; node = node->child(node->child_count() - 1)) {
            kept += node->is(c.type) ? 1 : 0;
        }
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(SharedPage, RandomNestingOpensWithItsText)
{
    std::mt19937 generator(56);
    for (int round = 0; round < 40; ++round) {
        std::vector<Nesting> levels(std::uniform_int_distribution<std::size_t>(1, 60)(generator));
        for (Nesting& level : levels) {
            level = std::array{quote, bullets, numbers}[std::uniform_int_distribution<std::size_t>(0, 2)(generator)];
        }
        SCOPED_TRACE(round);
        opened(nested(levels));
    }
}

}  // namespace
}  // namespace collab::page
