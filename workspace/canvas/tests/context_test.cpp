// The canvas as the companion is shown it: which cards go, in which order, and when none do.

#include "workspace/canvas/tests/canvas_fixture.h"

namespace workspace::canvas::tests {

namespace {

// Adds to the canvas fixture a known set of cards and a short way to ask for the context, so that
// each case can be told by card ids alone.
class ContextTest : public CanvasTest {
protected:
    // Fourteen cards: c0 to c13, the odd ones without a body.
    void fill()
    {
        act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>&) {
            auto& cards = canvas.loaded()->cards;
            // The cards the fixture loaded would otherwise take places among the references and
            // upset the expected lists.
            cards.clear();
            for (int i = 0; i < 14; ++i) {
                api::canvas::Card card;
                card.id = "c" + std::to_string(i);
                card.title = "Card " + std::to_string(i);
                // Seven cards, c0 to c12 by twos, get a body. The odd ones hold two blanks rather
                // than an empty string, so the cases also show that a blank body counts as none.
                card.body = i % 2 == 0 ? "Body " + std::to_string(i) : "  ";
                cards.push_back(std::move(card));
            }
            return 0;
        });
    }

    std::optional<realtime::chat::CanvasContext> context(std::optional<std::string> focus, std::vector<std::string> selected)
    {
        // Focus and selection go in separately, so a case can select cards without a focus or name
        // a focus that no card has.
        return state().execution_context(focus, selected);
    }

    static std::vector<std::string> ids(realtime::chat::CanvasContext const& context)
    {
        std::vector<std::string> out;
        for (auto const& each : context.references) {
            out.push_back(each.card_id);
        }
        return out;
    }
};

}  // namespace

TEST_F(ContextTest, SelectedCardsLeadAndCardsWithABodyFillUpToTen)
{
    fill();
    struct Case {
        char const* name;
        std::optional<std::string> focus;
        std::vector<std::string> selected;
        std::optional<std::string> target;
        std::vector<std::string> references;
    };
    // With c0 in focus, eleven of the twelve selected cards remain; ten fit and c11 is left out.
    // In the third case the second c1 and the unknown id take no place, so two selected cards and
    // the seven with a body make nine.
    Case const cases[] = {
        {"one selected card is the focus; others with a body follow", "c3", {"c3"}, "c3",
         {"c0", "c2", "c4", "c6", "c8", "c10", "c12"}},
        {"twelve selected: the first is the focus, ten follow, the last is left out", "c0",
         {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"}, "c0",
         {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10"}},
        {"beside: no focus, selected cards lead even without a body", std::nullopt, {"c1", "c5", "c1", "gone"}, std::nullopt,
         {"c1", "c5", "c0", "c2", "c4", "c6", "c8", "c10", "c12"}},
        {"an unknown focus is no focus", "gone", {}, std::nullopt, {"c0", "c2", "c4", "c6", "c8", "c10", "c12"}},
    };
    for (auto const& c : cases) {
        auto const got = context(c.focus, c.selected);
        // Stops the test here if there is no context, since the next lines read through it.
        ASSERT_TRUE(got) << c.name;
        // Turns the target into an optional id, so that a missing target can be compared with
        // nullopt like any other value.
        EXPECT_EQ(got->target ? std::optional{got->target->card_id} : std::nullopt, c.target) << c.name;
        EXPECT_EQ(ids(*got), c.references) << c.name;
    }
}

TEST_F(ContextTest, ACanvasOfBlankCardsWithNothingSelectedGivesNoContext)
{
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>&) {
        for (auto& card : canvas.loaded()->cards) {
            card.body = " \n ";
        }
        return 0;
    });
    // With no card selected and only blank bodies, there is neither a target nor a reference to
    // give, and the whole context is absent rather than empty.
    EXPECT_FALSE(context(std::nullopt, {}).has_value());
    // A card in focus goes along even though its body is blank. It is not repeated among the
    // references, and the other blank cards do not fill up the list.
    auto const one = context("card-ilse", {"card-ilse"});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->target->title, "Ilse Marrow");
    EXPECT_TRUE(one->references.empty());
}

}  // namespace workspace::canvas::tests
