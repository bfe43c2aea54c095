// An answer drawn: the passage's "Insert", links that open only web and mail addresses, the
// hovered link's colour, positional ids, a task box on its first line, and what is read aloud.

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "vorn/a11y/a11y_tree.h"
#include "vorn/application/test_platform.h"
#include "workspace/chat/markdown/colours.h"
#include "workspace/chat/markdown/speak.h"
#include "workspace/chat/markdown/view.h"

namespace workspace::chat::markdown::view {
namespace {

using vorn::point;
using vorn::px;

// The draw callback and the test body share this through one `shared_ptr`: the draw reads `source`
// and `insertable`, the "Insert" handler appends to `inserted`, and the test reads the result
// afterwards.
struct Answer {
    std::string source;
    bool insertable = true;
    std::vector<std::string> inserted;
};

// `answer` must stay declared before `f`. Members are built in declaration order, and the callback
// given to `f` copies `answer`, so swapping them would capture a pointer not yet built.
struct AnswerFixture {
    std::shared_ptr<Answer> answer;
    ui::testing::KitFixture f;

    explicit AnswerFixture(std::string source, bool insertable = true)
        : answer(std::make_shared<Answer>(Answer{std::move(source), insertable, {}})),
          f([a = answer](vorn::Window&, vorn::App&) {
              // Built anew on each draw, because `render` consumes the view. `parsed` stays unset,
              // so these tests also go through the reading of `source`.
              Markdown markdown{vorn::ElementId("answer"), util::SharedString(a->source)};
              if (a->insertable) {
                  markdown.on_insert = std::make_shared<std::function<void(std::string const&, vorn::Window&, vorn::App&)>>(
                      [a](std::string const& text, vorn::Window&, vorn::App&) { a->inserted.push_back(text); });
              }
              // The width keeps the short test lines unwrapped, which the fixed click and hover
              // positions below depend on.
              return vorn::into_any_element(ui::testing::page().w(px(800)).child(std::move(markdown)));
          })
    {
        f.cx.update([](vorn::App& app) { ui::init(app); });
        // Activation comes before the draw so that the draw is reported to the accessible tree;
        // `node` needs at least one update, since it takes the front of the list.
        f.platform->simulate_a11y_activation();
        f.draw();
    }

    // The first node of the accessible tree with `label`.
    std::optional<vorn::Point<vorn::Pixels>> node(std::string_view label)
    {
        // The first update is the base of the tree and the later ones are changes to it, so they
        // are applied in order, from index 1.
        auto tree = vorn::A11yTree::from(f.platform->a11y_updates.front());
        for (std::size_t i = 1; tree && i < f.platform->a11y_updates.size(); ++i) {
            (void)tree->apply(f.platform->a11y_updates[i]);
        }
        // Ids still to be visited. The 0 only fills the slot when there is no tree; the loop then
        // does not run.
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            auto const* found = tree->node(todo.back());
            todo.pop_back();
            if (found && found->label == label) {
                auto const& r = found->bounds;
                // The centre of the bounds, ready to be clicked: x0 = 10 and x1 = 50 give x = 30.
                return point(px(static_cast<float>(r.x0 + r.x1) / 2.0f), px(static_cast<float>(r.y0 + r.y1) / 2.0f));
            }
            if (found) {
                todo.insert(todo.end(), found->children.begin(), found->children.end());
            }
        }
        return std::nullopt;
    }
    std::vector<std::string> const& opened() { return f.cx.platform().opened_urls(); }
};

// Compared whole with the button's `accessible_label` in view.cpp, so the two strings must change
// together.
constexpr std::string_view insert_label = "Insert this passage into your document";

TEST(Markdown, InsertHandsOverThePassagesParagraphsAndNothingWhenEmpty)
{
    // A `story` fence is read as a passage. Its two paragraphs must arrive joined by one blank
    // line, without the fence and without "Before.".
    AnswerFixture two("Before.\n\n```story\nOne.\n\nTwo.\n```");
    auto const at = two.node(insert_label);
    ASSERT_TRUE(at);
    two.f.click(*at);
    EXPECT_EQ(two.answer->inserted, std::vector<std::string>{"One.\n\nTwo."});

    // An empty passage still shows its button, so the node is found and clicked; it is the
    // button's own check for empty text that keeps the handler from being called.
    AnswerFixture empty("<!-- passage:start -->\n<!-- passage:end -->");
    auto const empty_at = empty.node(insert_label);
    ASSERT_TRUE(empty_at);
    empty.f.click(*empty_at);
    EXPECT_TRUE(empty.answer->inserted.empty());

    AnswerFixture quoted("```story\nOne.\n```", false);
    EXPECT_FALSE(quoted.node(insert_label));
}

// Each character of the test font is one em (16 px) wide: "web" spans x 0 to 48, "file" starts
// at 8 em, "app" at 17.
TEST(Markdown, LinksOpenOnlyWebAndMailAddresses)
{
    AnswerFixture links("[web](https://example.com/a) and [file](file:///etc/passwd) and [app](orlith://open/x)");
    // Each x is 8 px into a link's first character: 136 is 8.5 em, inside "file", and 280 is 17.5
    // em, inside "app". A y of 12 is the middle of a 24 px line.
    for (float x : {8.0f, 136.0f, 280.0f}) {
        links.f.click(point(px(x), px(12)));
    }
    EXPECT_EQ(links.opened(), std::vector<std::string>{"https://example.com/a"});
    AnswerFixture mail("[write](mailto:a@example.com)");
    mail.f.click(point(px(8), px(12)));
    EXPECT_EQ(mail.opened(), std::vector<std::string>{"mailto:a@example.com"});
}

TEST(Markdown, OnlyTheLinkUnderThePointerTakesTheHoverColour)
{
    AnswerFixture links("[one](https://a.example) [two](https://b.example)");
    theme::Palette const palette = theme::Palette::light();
    // Reads the current scene afresh at each call. Each link draws one underline here, so the list
    // has one colour per link, in text order.
    auto colours = [&] {
        std::vector<vorn::Hsla> found;
        for (auto const& u : links.f.scene().underlines()) {
            found.push_back(u.color);
        }
        return found;
    };
    vorn::Hsla const link = palette.*colours::link;
    vorn::Hsla const hover = palette.*colours::link_hover;
    EXPECT_EQ(colours(), (std::vector<vorn::Hsla>{link, link}));
    // "one" and the space take 4 em, so "two" spans x 64 to 112 and 72 lies within it.
    links.f.move_to(point(px(72), px(12)));
    EXPECT_EQ(colours(), (std::vector<vorn::Hsla>{link, hover}));
    // Moving straight from one link to the other must change both colours at once, with no stop
    // between them.
    links.f.move_to(point(px(8), px(12)));
    EXPECT_EQ(colours(), (std::vector<vorn::Hsla>{hover, link}));
    // Well past the text's end at 112 px, so no link is hovered and both colours go back.
    links.f.move_to(point(px(700), px(12)));
    EXPECT_EQ(colours(), (std::vector<vorn::Hsla>{link, link}));
}

TEST(Markdown, ATickedBoxSitsCentredOnTheFirstLine)
{
    // 16 px per rem, 1.5 line height: (24 - 13) / 2 = 5.5 px above the 13 px box, which layout
    // puts on a whole pixel.
    AnswerFixture task("- [x] done");
    bool found = false;
    for (auto const& q : task.f.scene().quads()) {
        // The box is recognised by its size alone, so this must follow `check_box_size`. `found`
        // keeps the test from passing when no such quad is drawn.
        if (q.bounds.size.width.value == 13.0f && q.bounds.size.height.value == 13.0f) {
            EXPECT_NEAR(q.bounds.origin.y.value, 5.5f, 0.5f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// The id the next element of a draw would take after drawing `source`'s blocks.
std::string next_after(std::string source, bool insertable)
{
    // Filled from inside the draw. Each draw starts a new `Drawing` whose counter is at zero, so
    // drawing more than once writes the same value again.
    auto next = std::make_shared<std::string>();
    ui::testing::KitFixture f([&, next](vorn::Window& window, vorn::App& app) {
        InsertHandler handler;
        if (insertable) {
            handler = std::make_shared<std::function<void(std::string const&, vorn::Window&, vorn::App&)>>(
                [](std::string const&, vorn::Window&, vorn::App&) {});
        }
        Drawing drawing(vorn::ElementId("answer"), handler, std::nullopt, theme::type_scale::body_large);
        vorn::Div root = vorn::div();
        for (Block const& block : blocks::read(source, false)) {
            root = std::move(root).child(drawing.block(block, 0, {}, window, app));
        }
        *next = drawing.next_id("next").to_string();
        return vorn::into_any_element(std::move(root));
    });
    return *next;
}

TEST(Drawing, IdsCountLinkTextsAndPassageButtonsInDrawingOrder)
{
    struct Case {
        char const* name;
        char const* source;
        bool insertable;
        char const* next;
    };
    // The expected number is one more than the ids taken. In the second case the outer link text
    // takes 1, the link text inside the passage 2 and the button 3, which leaves "next-4".
    Case const cases[] = {
        {"a link text, then a passage: text-1, insert-2", "[a](https://x) first\n\n```story\nplain\n```", true, "next-3"},
        {"a passage with a link: text-2, insert-3", "[a](https://x)\n\n<!-- passage:start -->\n[b](https://y)\n<!-- passage:end -->",
         true, "next-4"},
        {"a passage as a quote takes no button id", "[a](https://x)\n\n```story\nplain\n```", false, "next-2"},
        {"texts without links take none", "plain *text*\n\n- item", true, "next-1"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(next_after(c.source, c.insertable), c.next) << c.name;
    }
}

TEST(Speak, ReadsTextsWordByWordAndLeavesOutMarkersBreaksAndPictures)
{
    // `speak` appends, so one list collects the sentences of all the blocks in reading order.
    std::vector<std::string> sentences;
    for (Block const& block : blocks::read("A [linked](https://x) paragraph ![pic](https://y).\n\n    two     words\n\n---\n\n"
                                           "| a | b |\n|---|---|\n| c | d |\n\n- item one\n- item two",
                                           false)) {
        speak(block, sentences);
    }
    // The picture vanishes but the full stop after it stays, the run of spaces in the code block
    // shrinks to one, the rule adds nothing, and table cells and list items are sentences of their
    // own.
    EXPECT_EQ(sentences, (std::vector<std::string>{"A linked paragraph .", "two words", "a", "b", "c", "d", "item one", "item two"}));
}

}  // namespace
}  // namespace workspace::chat::markdown::view
