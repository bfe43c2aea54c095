// The action rail beside the selected cards against the stand-in: its panels opening and closing,
// the connect panel for one card, linking a selection in its order, and the rail's own rows.

#include <fmt/format.h>

#include "vorn/window_input/window_input.h"
#include "workspace/canvas/tests/canvas_fixture.h"

namespace workspace::canvas::tests {

namespace {

using action_rail::RailPanel;
using api::canvas::RelationKind;

// Drives the rail through the canvas itself rather than by finding its buttons on the screen. The
// helpers that change something draw a frame afterwards, so a test can look at anchors, focus and
// panels straight away.
class RailTest : public CanvasTest {
protected:
    void select(std::vector<api::canvas::CardId> ids)
    {
        act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            // Replaces the selection whole, without a press on any card. The notify is needed
            // because the canvas cannot know that its state was changed from outside.
            CanvasTestView::of(canvas).selection = selection::Selection{std::move(ids)};
            ccx.notify();
            return 0;
        });
        frame();
    }

    void press(RailPanel panel)
    {
        act([&](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
            // Calls press_rail, which toggles: the same panel twice opens and closes it, and
            // another panel takes the place of the open one.
            canvas.press_rail(panel, window, ccx);
            return 0;
        });
        frame();
    }

    void type_query(std::string_view text)
    {
        act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            // Sets the text in the field directly, so the field needs no focus and whatever it
            // held before is replaced.
            CanvasTestView::of(canvas).rail.connect_query().update(ccx, [&](ui::text_field::TextField& field, vorn::Context<ui::text_field::TextField>& c) {
                field.set_text(text, c);
            });
            return 0;
        });
        frame();
    }

    std::string query()
    {
        // Copies the text out as a string, since a view into the field should not outlive the
        // read.
        return cx->read_entity(CanvasTestView::of(state()).rail.connect_query(),
                               [](ui::text_field::TextField const& field, vorn::App&) { return std::string(field.content.text.view()); });
    }

    vorn::FocusHandle query_focus()
    {
        return cx->read_entity(CanvasTestView::of(state()).rail.connect_query(), [](ui::text_field::TextField const& field, vorn::App&) { return field.focus_handle; });
    }

    bool focused_on(vorn::FocusHandle const& handle)
    {
        // The window can be reached only inside the callback, so the answer is carried out through
        // this variable.
        bool on = false;
        in_window([&](vorn::Window& window, vorn::App&) { on = window.input()->is_focused(handle); });
        return on;
    }

    std::vector<std::string> relation_bodies() const
    {
        std::vector<std::string> out;
        // Holds the bodies of the relation requests the service has recorded, so a test that looks
        // at a second round must call clear_records first.
        for (auto const& r : service->requests_to("POST", base + "/relations")) {
            out.push_back(r.body);
        }
        return out;
    }
};

}  // namespace

TEST_F(RailTest, StandsBesideTheSelectionOnlyWhileThereIsOne)
{
    select({"card-ilse"});
    // Has to stop the test on failure, because the anchor is read through further down.
    ASSERT_TRUE(CanvasTestView::of(state()).links.anchors().get("canvas-card-action-rail")) << "one selected card shows the rail";
    // Once it has come in: it enters 2 px low.
    cx->advance_clock(std::chrono::milliseconds(300));
    frame();
    // Asked for again after the clock has moved, since an anchor taken during the entrance would
    // still lie lower than the final place.
    auto const rail = CanvasTestView::of(state()).links.anchors().get("canvas-card-action-rail");
    // Anchors are in window pixels and the camera works in stage pixels, so the stage's origin is
    // taken off before the two are compared.
    auto const stage = *state().stage();
    auto const& card = shown("card-ilse");
    auto const& camera = CanvasTestView::of(state()).viewport.camera();
    // 16 right of the card's right edge, level with its top, in stage pixels.
    EXPECT_EQ(rail->origin.x.value - stage.origin.x.value, std::floor(camera.x + (card.position_x + card.width) * camera.zoom + 16 + 0.5));
    // Taking the floor after adding 0.5 rounds to the nearest whole pixel, halves upwards: 120.4
    // becomes 120 and 120.5 becomes 121.
    EXPECT_EQ(rail->origin.y.value - stage.origin.y.value, std::floor(camera.y + card.position_y * camera.zoom + 0.5));
    EXPECT_EQ(rail->size.width.value, 40);
    EXPECT_EQ(rail->size.height.value, 142);

    // A press on the rail itself neither reaches the stage nor closes the open panel.
    press(RailPanel::More);
    // Two pixels in from the corner is inside the rail, and the panel still being More afterwards
    // shows that no button took the press.
    vorn::Point<vorn::Pixels> const on_rail{rail->origin.x + vorn::px(2), rail->origin.y + vorn::px(2)};
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), on_rail, {}, 1});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), on_rail, {}, 1});
    // Lets the work started by the two events finish before the state is looked at.
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), RailPanel::More);
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids(), std::vector<api::canvas::CardId>{"card-ilse"});
    EXPECT_TRUE(CanvasTestView::of(state()).links.anchors().get("canvas-card-action-panel")) << "the open panel is drawn";

    // A press elsewhere closes the panel; the stage then takes the press as ever.
    vorn::Point<vorn::Pixels> const away{stage.origin.x + vorn::px(20), stage.origin.y + stage.size.height - vorn::px(20)};
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), away, {}, 1});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), away, {}, 1});
    cx->run_until_parked();
    frame();
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt);
    // The same press that closed the panel also reached the empty stage and cleared the selection;
    // it was not used up by the closing.
    EXPECT_TRUE(CanvasTestView::of(state()).selection.ids().empty());
}

TEST_F(RailTest, PanelsToggleAndEscapeClosesThePanelBeforeClearingTheSelection)
{
    // Two cards are selected so that the count after the first Escape shows the whole selection
    // kept.
    select({"card-ilse", "card-vell"});
    press(RailPanel::Develop);
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), RailPanel::Develop);
    // Opening a panel moves the focus into it.
    EXPECT_TRUE(focused_on(CanvasTestView::of(state()).rail.panel_focus()));
    press(RailPanel::Branch);
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), RailPanel::Branch) << "another button switches panels";
    press(RailPanel::Branch);
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt) << "the open panel's button closes it";

    press(RailPanel::More);
    key("escape");
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt);
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids().size(), 2u) << "the first Escape only closes the panel";
    // Closing gives the focus back to the canvas, and from there the second Escape clears the
    // selection.
    EXPECT_TRUE(focused_on(CanvasTestView::of(state()).links.focus()));
    key("escape");
    EXPECT_TRUE(CanvasTestView::of(state()).selection.ids().empty());

    // An emptied selection closes the panel by itself.
    select({"card-ilse"});
    press(RailPanel::Develop);
    // Neither a key nor a button is used here: losing the last selected card is enough to close
    // the panel.
    select({});
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt);
}

TEST_F(RailTest, TheConnectPanelStartsAfreshAndLinksTheOneCardToThePickedOne)
{
    select({"card-ilse"});
    // A pick, a kind and a query are left in place before the panel opens. Without them the checks
    // below would pass even if opening reset nothing.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>&) {
        CanvasTestView::of(canvas).rail.pick("card-vell");
        CanvasTestView::of(canvas).rail.choose(RelationKind::Opposes);
        return 0;
    });
    type_query("left over");
    press(RailPanel::Connect);
    EXPECT_EQ(query(), "");
    EXPECT_EQ(CanvasTestView::of(state()).rail.connect_to(), std::nullopt);
    // BelongsTo is the kind the panel starts with, not the Opposes chosen before it opened.
    EXPECT_EQ(CanvasTestView::of(state()).rail.connect_kind(), RelationKind::BelongsTo);
    EXPECT_TRUE(focused_on(query_focus()));

    // The query narrows the targets; a picked target hidden by it cannot be linked.
    auto const targets = [&] {
        // The targets depend on the text in the query field, which is read through the app, so the
        // call is made inside an entity read. The ids are copied out there, and no card pointer
        // leaves it.
        return cx->read_entity(*canvas, [](Canvas const& c, vorn::App& app) {
            std::vector<std::string> ids;
            for (auto const* each : c.connect_targets(app)) {
                ids.push_back(each->id);
            }
            return ids;
        });
    };
    EXPECT_EQ(targets().size(), 5u) << "every card but the selected one";
    // Opening the panel cleared the earlier pick and kind, so both are set once more, this time
    // with the panel open.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>&) {
        CanvasTestView::of(canvas).rail.pick("card-vell");
        CanvasTestView::of(canvas).rail.choose(RelationKind::Opposes);
        return 0;
    });
    // The blanks and capitals check that the panel cleans the query as typed before matching.
    type_query("  GUILD ");
    EXPECT_EQ(targets(), std::vector<std::string>{"card-tide-guild"});
    // The pick is still card-vell, but the list offers only the guild. Nothing is sent, and the
    // panel stays open so that the user can go on.
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.connect_picked(window, ccx);
        return 0;
    });
    EXPECT_TRUE(relation_bodies().empty()) << "Connect does nothing while the pick is hidden";
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), RailPanel::Connect);

    // The pick was only hidden, not forgotten. "harb" matches "Harbour of Vell" and brings the
    // card back into the list, so connecting works without picking again.
    type_query("harb");
    auto const before = state().loaded()->relations.size();
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.connect_picked(window, ccx);
        return 0;
    });
    // Checked before waiting for the reply: closing the panel and returning the focus do not
    // depend on how the request ends.
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt);
    EXPECT_TRUE(focused_on(CanvasTestView::of(state()).links.focus()));
    ASSERT_TRUE(run_until([&] { return settled() && state().loaded()->relations.size() == before + 1; }));
    // The selected card is the source and the picked one the target. With Opposes chosen, the body
    // also shows that the kind comes from the panel and not from its starting value.
    EXPECT_EQ(relation_bodies(), std::vector<std::string>{R"({"source_card_id":"card-ilse","target_card_id":"card-vell","relation_type":"opposes"})"});
    // A new relation is added at the end, so the last one is the one just made.
    auto const& made = state().loaded()->relations.back();
    EXPECT_EQ(made.relation_type, RelationKind::Opposes);
    EXPECT_EQ(made.source_card_id, "card-ilse");
}

TEST_F(RailTest, TheConnectListBuildsOnlyTheRowsInViewAndScrollsToTheRest)
{
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>&) {
        // Must be a copy, not a reference: push_back below may move the cards to new storage, and
        // a reference to the first would then dangle.
        auto const model = canvas.loaded()->cards.front();
        for (int i = 0; i < 60; ++i) {
            auto copy = model;
            copy.id = fmt::format("card-copy-{}", i);
            // Two digits keep the labels even in length, from "Copy 00" to "Copy 59", and the
            // common first word gives the query something to match.
            copy.title = fmt::format("Copy {:02}", i);
            canvas.loaded()->cards.push_back(std::move(copy));
        }
        return 0;
    });
    // The rows are counted through their accessibility labels, so accessibility is switched on
    // before the panel is drawn.
    platform->simulate_a11y_activation();
    select({"card-ilse"});
    press(RailPanel::Connect);
    type_query("copy");
    frame();
    auto const copies = [&] {
        std::vector<std::string> shown;
        // Lists the rows that were really built. The prefix test keeps other menu items on the
        // screen out of the count.
        for (auto const& label : a11y_labels(vorn::A11yRole::MenuItem)) {
            if (label.starts_with("Copy ")) {
                shown.push_back(label);
            }
        }
        return shown;
    };
    auto const first = copies();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "Copy 00");
    // Sixty cards match, so fewer than ten labels means that the rows out of view were not built.
    EXPECT_LT(first.size(), 10u) << "about what 158 pixels show";

    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        // The offset is far past the end of the list and has to be held to the last row for the
        // check below to pass. It is set on a copy of the handle, which works because copies share
        // one scroll state.
        vorn::ScrollHandle(CanvasTestView::of(canvas).rail.connect_scroll()).set_offset({vorn::px(0), vorn::px(-100000)});
        ccx.notify();
        return 0;
    });
    frame();
    frame();
    auto const last = copies();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "Copy 59") << "the list still scrolls as far as every row";
    // Scrolling must not pile up rows: those at the top are gone again once the end is in view.
    EXPECT_LT(last.size(), 10u);
}

TEST_F(RailTest, ASelectionIsLinkedPairByPairAndAFailureRaisesTheBanner)
{
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>&) {
        // Put straight into the loaded relations, so it counts as a link the canvas knows without
        // adding a request to the record.
        canvas.loaded()->relations.push_back({"r0", "card-compact", "card-vell", RelationKind::Follows, std::nullopt});
        return 0;
    });
    // The order matters: it gives the pairs ilse to compact and compact to vell, and the second is
    // the one linked above.
    select({"card-ilse", "card-compact", "card-vell"});
    press(RailPanel::Connect);
    EXPECT_TRUE(focused_on(CanvasTestView::of(state()).rail.panel_focus())) << "several cards show the rows, not the search";
    // Counted after r0 was added, so the one more expected below is the new relation alone.
    auto const before = state().loaded()->relations.size();
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.run_row(action_rail::Relate{RelationKind::Follows}, window, ccx);
        return 0;
    });
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(relation_bodies(), std::vector<std::string>{R"({"source_card_id":"card-ilse","target_card_id":"card-compact","relation_type":"follows"})"})
        << "the pair already linked that way is not sent";
    EXPECT_EQ(state().loaded()->relations.size(), before + 1);
    EXPECT_FALSE(CanvasTestView::of(state()).saves.failure_shows());

    // Forgets the request of the first half, so that the number of bodies below counts this round
    // only.
    service->clear_records();
    // The two scripted replies serve the two requests: one is refused with a 500, and the other
    // reports success with a body that holds no relation.
    service->script("POST", base + "/relations", standin::Script::respond(standin::Reply::refusal(500, "boom", "Down.")));
    service->script("POST", base + "/relations", standin::Script::respond(standin::Reply::json(201, R"({"made":{}})")));
    select({"card-compass", "card-map-lies", "card-tide-guild"});
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.run_row(action_rail::Relate{RelationKind::RelatedTo}, window, ccx);
        return 0;
    });
    // Waits for the banner as well as for the replies, since both outcomes have to be known before
    // the counts mean anything.
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).saves.failure_shows(); }));
    // Three cards make two pairs, and both were sent: a failure of one does not keep the other
    // back.
    EXPECT_EQ(relation_bodies().size(), 2u);
    EXPECT_EQ(state().loaded()->relations.size(), before + 1) << "a refused or unreadable reply adds nothing";
}

TEST_F(RailTest, TheRowsDuplicateAndDeleteTheSelection)
{
    select({"card-vell"});
    press(RailPanel::More);
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.run_row(action_rail::Duplicate{}, window, ccx);
        return 0;
    });
    // The copy's id is not known beforehand, so the wait is for a selection of one card other than
    // the source. The duplicate takes over the selection once it exists.
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).selection.ids().size() == 1 && CanvasTestView::of(state()).selection.ids()[0] != "card-vell"; }));
    auto const copy = CanvasTestView::of(state()).selection.ids()[0];
    EXPECT_EQ(stored(copy)["title"], "Harbour of Vell");
    // A single copy steps 28 from its source, which puts the source at 420.
    EXPECT_EQ(stored(copy)["position_x"], 448);

    press(RailPanel::More);
    // The row works on the current selection, which is now the copy, so card-vell is not the one
    // deleted.
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.run_row(action_rail::Delete{}, window, ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return settled(); }));
    // Deleting archives the card: the service still has it and only the flag changes.
    EXPECT_EQ(stored(copy)["is_archived"], true);
    // The panel was opened again just before the row ran, so this shows that running a row closes
    // it.
    EXPECT_EQ(CanvasTestView::of(state()).rail.open_panel(), std::nullopt);
}

}  // namespace workspace::canvas::tests
