// The chat beside an open page: a reader lens's pointers preview their passage in that page's
// editor, and the newest report about the page pins its markers in the margin.

#include <map>

#include <gtest/gtest.h>

#include "workspace/chat/tests/beside_page.h"

#include "editor/margin_markers.h"
#include "editor/proposal.h"

namespace workspace::chat {
namespace {

using target_preview::pointers::Question;
using target_preview::pointers::Remembered;
using target_preview::pointers::Whole;

using beside_page::page_words;

// Builds a target whose text begins at position 1 of the page, not 0. Because of that start, a
// passage at offset 9 of the text is expected at editor position 10 in the tests below.
api::lens::LensTarget page_target(std::uint32_t page_number)
{
    api::lens::LensTarget target;
    target.kind = "page";
    target.page_number = page_number;
    target.from_position = 1;
    target.text = std::string(page_words);
    return target;
}

// The two reactions carry one passage each, as offsets into the target's text with the end
// excluded: 9 to 17 spans the 8 characters of "the lamp", and 23 to 30 the 7 of "harbour". A
// change to page_words has to keep these offsets in step, or the expected ranges below no longer
// hold.
Message report(api::lens::LensTarget target)
{
    api::lens::ReaderReactions reactions;
    reactions.remembered = {{"the lamp", "", {{9, 17, "the lamp"}}}};
    reactions.questions = {{"place", "Which harbour?", "", {{23, 30, "harbour"}}}};
    Message message;
    message.lens = api::lens::LensMeta{};
    message.lens->target = std::move(target);
    message.lens->reader_reactions = std::move(reactions);
    return message;
}

class PointingTest : public beside_page::BesidePageTest {
protected:
    // Reduces the editor's preview target to its two ends, so a test can compare it with a plain
    // pair, or with nullopt when nothing is previewed.
    std::optional<std::pair<std::size_t, std::size_t>> previewed()
    {
        auto const& target = editor().preview_target();
        if (!target) {
            return std::nullopt;
        }
        return std::pair{target->from, target->to};
    }
    // Copies the labels into owned strings in the editor's own marker order, which the tests
    // compare as well.
    std::vector<std::string> margin()
    {
        std::vector<std::string> labels;
        for (auto const& marker : editor().margin_markers()) {
            labels.push_back(std::string(marker.label));
        }
        return labels;
    }
};

TEST_F(PointingTest, TheHoveredPointerPreviewsBeforeTheFocusedOneAndLeavingClearsIt)
{
    on_panel([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) {
        ChatPanelTestView::of(p).messages = {report(page_target(1))};
        // Comes after the messages are set, since the handles counted at the end of this test are
        // made for the pointers those messages hold.
        p.follow_target_pointers(w, c);
        // Only the state is written here. The editor's preview changes when show_target reads it,
        // so each change of focus or hover in this test is followed by that call.
        ChatPanelTestView::of(p).preview.focused = target_preview::Pointer{Remembered{0, 0}};
        p.show_target(c);
    });
    // The target starts at position 1, so offsets 9 and 17 become 1 + 9 = 10 and 1 + 17 = 18.
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{10, 18})) << "the lamp";
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        // The focused pointer stays set, so this checks which of the two wins: 23 and 30 shift to
        // 24 and 31, the question's passage.
        ChatPanelTestView::of(p).preview.hovered = target_preview::Pointer{Question{0, 0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{24, 31})) << "harbour";
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        // Dropping the hover falls back to the pointer still focused instead of emptying the
        // preview.
        ChatPanelTestView::of(p).preview.hovered.reset();
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{10, 18}));
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        ChatPanelTestView::of(p).preview.hovered = target_preview::Pointer{Whole{0}};
        p.show_target(c);
    });
    // The whole target runs from its from_position, 1, to 38, just past its last character.
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{1, 38})) << "the whole target";
    // One handle for the remembered passage, one for the question and one for the target as a
    // whole.
    EXPECT_EQ(ChatPanelTestView::of(chat()).preview.handles.size(), 3u);
}

// A persona's answer has text but no reader reactions, so the whole target is the one thing it can
// point at.
TEST_F(PointingTest, APersonasHeaderPointsAtTheAnalysedTextAndTheAnswerStaysText)
{
    on_panel([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) {
        Message message;
        message.text = "The lamp carries the scene.";
        message.lens = api::lens::LensMeta{};
        message.lens->persona = api::lens::Persona::critic;
        message.lens->target = page_target(1);
        ChatPanelTestView::of(p).messages = {std::move(message)};
        p.follow_target_pointers(w, c);
    });
    // Accessibility is switched on before the window is drawn, so that the drawing produces the
    // updates read below.
    platform->simulate_a11y_activation();
    in_window([&](vorn::Window& window, vorn::App& app) {
        window.set_root(vorn::AnyView(*panel));
        window.draw_and_present(app);
        return 0;
    });
    cx->run_until_parked();
    // Keyed by label over all recorded updates, so a label that occurs more than once keeps the
    // role seen last.
    std::map<std::string, vorn::A11yRole> roles;
    for (auto const& update : platform->a11y_updates) {
        for (auto const& [id, node] : update.nodes) {
            roles[node.label.str()] = node.role;
        }
    }
    ASSERT_TRUE(roles.contains("Highlight text analyzed by Critic"));
    EXPECT_EQ(roles["Highlight text analyzed by Critic"], vorn::A11yRole::Button);
    // contains is asked first because operator[] would insert the missing label with a default
    // role.
    EXPECT_FALSE(roles.contains("Critic Lens response") && roles["Critic Lens response"] == vorn::A11yRole::Button)
        << "the answer itself is no pointer";
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        ChatPanelTestView::of(p).preview.hovered = target_preview::Pointer{Whole{0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{1, 38})) << "the analysed text";
}

// The pointer is hovered just as in the first test. The target's page number, 2, is what keeps it
// out of the editor beside the chat.
TEST_F(PointingTest, AnAnswerAboutAnotherPagePreviewsNothing)
{
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        ChatPanelTestView::of(p).messages = {report(page_target(2))};
        ChatPanelTestView::of(p).preview.hovered = target_preview::Pointer{Remembered{0, 0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), std::nullopt);
}

TEST_F(PointingTest, TheNewestReportAboutThisPageMarksTheMarginAndForgettingClearsIt)
{
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        // Messages run from oldest to newest, so the report about page 2 is the newer one here and
        // the search has to go past it.
        ChatPanelTestView::of(p).messages = {report(page_target(1)), report(page_target(2))};
        p.show_markers(c);
    });
    EXPECT_EQ(margin(), (std::vector<std::string>{"the lamp", "place"})) << "the report about page 2 is passed over";

    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        Message untargeted = report(page_target(1));
        // The lens and its reactions stay and the target alone goes, which sets this case apart
        // from a report about another page: it ends the search instead of being skipped.
        untargeted.lens->target.reset();
        ChatPanelTestView::of(p).messages.push_back(std::move(untargeted));
        p.show_markers(c);
    });
    EXPECT_EQ(margin(), std::vector<std::string>{}) << "a newer report without a target clears the margin";

    on_panel([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) {
        ChatPanelTestView::of(p).messages = {report(page_target(1))};
        p.show_markers(c);
        p.follow_target_pointers(w, c);
        ChatPanelTestView::of(p).preview.hovered = target_preview::Pointer{Remembered{0, 0}};
        p.show_target(c);
    });
    // Makes sure there are markers and a preview to clear, since the checks after forget_targets
    // would otherwise pass without it doing anything.
    ASSERT_EQ(margin().size(), 2u);
    ASSERT_TRUE(previewed());
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) { p.forget_targets(c); });
    EXPECT_EQ(margin(), std::vector<std::string>{});
    EXPECT_EQ(previewed(), std::nullopt);
    EXPECT_TRUE(ChatPanelTestView::of(chat()).preview.handles.empty());
}

}  // namespace
}  // namespace workspace::chat
