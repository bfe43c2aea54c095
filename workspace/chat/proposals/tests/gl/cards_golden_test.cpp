// The proposal cards as they draw through the real text system and renderer, light and dark: an
// edit waiting with its buttons, a revised draft for another page with its notice, a replacement
// applied, a card being saved, a dismissed edit and a failed card offering Retry.

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/chat/tests/gl/chat_sheet.h"
#include "workspace/chat/proposals/view.h"

namespace workspace::chat::proposals::view {
namespace {

using vorn::px;
using vorn::rems;

// Fills a fixed sheet of seven proposals and compares its drawing with stored images. `sheet`
// builds the proposals, then puts some of them into a decision through `settle` or by writing to
// the attempts; `CardsSheet` hands that state to `render_proposals`, and the fixture draws it once
// per theme. No click is involved, so each look comes from the transcript notes and attempts
// prepared beforehand. The edits share one range, so their page and text alone set them apart as
// passages and drafts.
api::proposals::EditorProposal edit(std::string id, std::uint32_t page, std::string text)
{
    api::proposals::EditorProposal e;
    e.proposal_id = std::move(id);
    e.page_id = "page-" + std::to_string(page);
    e.page_number = page;
    e.base_revision = 7;
    e.payload_hash = "hash";
    e.target.kind = api::proposals::TargetKind::range;
    e.target.from_position = 120;
    e.target.to_position = 480;
    e.proposed_text = std::move(text);
    return e;
}

// Owns the proposals, notes and attempts, because the drawing context only refers to the last two.
struct CardsSheet {
    std::vector<Proposal> proposals;
    std::vector<Message> messages;
    Attempts attempts;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<CardsSheet>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
        // Page 3 is the open one, so the waiting edit e1 can be applied, while e2 and e3 on page 5
        // show the notice. The actions hold an empty `decide`, which the click handler checks for.
        Context const context{messages, attempts, 3, std::make_shared<CardActions const>()};
        vorn::Div page = vorn::div().size_full().p(rems(1.0f)).bg(palette.surface);
        if (auto cards = render_proposals(1, proposals, context, window, cx)) {
            page = std::move(page).child(std::move(*cards));
        }
        return vorn::into_any_element(std::move(page));
    }
};

CardsSheet sheet()
{
    CardsSheet s;
    api::proposals::ReplaceProposal replace{"r1", "lantern", "lamp", 2, 2, {{1, "the lantern swung"}, {4, "a lantern lit"}}, true};
    api::proposals::CardProposal card{"c1", api::proposals::CardAction::create, std::nullopt, api::canvas::CardKind::Character, "Mara",
                                      {{"Keeps the harbour lamp", "she lit the lamp", 4}}, std::nullopt, true};
    api::proposals::CardProposal failed{"c2", api::proposals::CardAction::update, std::nullopt, api::canvas::CardKind::Location, "The quay",
                                        {}, std::string("Stone steps down to the water."), true};
    s.proposals = {{edit("e1", 3, "The lamp swung once in the wind.")}, {edit("e2", 5, "The lamp swung.")},
                   {edit("e3", 5, "The lamp swung twice.")}, {edit("e4", 3, "Mara counted the boats.")}, {replace}, {card}, {failed}};
    // Success without dismissal reads as applied; the next line passes true and so dismisses e4.
    settle(s.messages, s.attempts, s.proposals[4], false, Outcome{});
    settle(s.messages, s.attempts, s.proposals[3], true, Outcome{});
    // Written straight into the attempts, since `settle` only records how an attempt ended. False
    // means accepting, not dismissing.
    s.attempts.decisions["c1"] = Working{false};
    // The flags say that a retry is allowed and that the change did not take effect, so no note is
    // left and the card offers Retry.
    settle(s.messages, s.attempts, s.proposals[6], false, std::unexpected(Failure{"Could not save this card.", true, false}));
    return s;
}

class CardsGolden : public vorn_linux::testing::GlTest {
protected:
    CardsGolden() { golden_dir_ = "chat/proposals/tests/gl/golden"; }

    vorn_linux::testing::Rendered cards(bool dark)
    {
        return workspace::chat::testing::chat_sheet<CardsSheet>(*this, *renderer_, {px(560), px(1100)}, dark, [&] { return sheet(); });
    }
};

TEST_F(CardsGolden, CardsInEachDecision)
{
    expect_golden("cards_light", cards(false), 6);
    expect_golden("cards_dark", cards(true), 6);
}

}  // namespace
}  // namespace workspace::chat::proposals::view
