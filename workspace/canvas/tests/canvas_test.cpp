// The canvas of The Salt Road in a workspace window, against the stand-in over HTTPS: reading it
// and failing to, the camera's saved viewport, dragging, archiving and undoing with what reaches
// the service, the failures that roll back, new cards, typed text and acts.

#include <thread>

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/colours.h"
#include "workspace/canvas/kept_cards.h"
#include "workspace/canvas/kept_grid.h"
#include "workspace/canvas/kept_lines.h"
#include "workspace/canvas/plot_act.h"
#include "workspace/canvas/tests/canvas_fixture.h"
#include "workspace/canvas/writing.h"

namespace workspace::canvas::tests {

// The fixture has already navigated to the canvas and waited for its first read to end, so the
// test starts from that result and checks it before it leaves and comes back.
TEST_F(CanvasTest, OpeningTheCanvasReadsItAfterMakingSureItExists)
{
    // The fixture's wait also ends on a failed read. This stops the test there, before the lines
    // below go through `loaded()`, which is null after a failure.
    ASSERT_TRUE(CanvasTestView::of(state()).cards.reading().is_read());
    EXPECT_EQ(state().loaded()->cards.size(), 6u);
    EXPECT_EQ(state().loaded()->relations.size(), 3u);
    EXPECT_EQ(CanvasTestView::of(state()).viewport.camera(), (camera::Camera{-120.5, 40, 0.85}));
    EXPECT_EQ(CanvasTestView::saved_viewport(state()), (camera::Camera{-120.5, 40, 0.85}));
    EXPECT_TRUE(state().stage()) << "the stage recorded its bounds once drawn";
    EXPECT_EQ(CanvasTestView::of(state()).stage.focus().size(), 6u);

    // Leaving for a page and coming back shows the same canvas without a new read; the library
    // drops it, so that coming back builds and reads a new one.
    service->clear_records();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Project{std::string(project)}, window, c); });
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.navigate(Place::Canvas{std::string(project)}, window, c);
    });
    // Compares the entity handles, so an equal-looking canvas built anew would not pass. The
    // records were cleared before leaving, and a new read would have begun with another ensure
    // request.
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.kept_canvas(); }), canvas);
    EXPECT_TRUE(service->requests_to("POST", base + "/ensure").empty());
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Library{}, window, c); });
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.kept_canvas(); }));
}

// Each case breaks one of the four requests of a read in its own way: a refusal, a dropped
// connection, a 200 whose JSON has the wrong type, and a 503. Whichever fails, the whole read
// counts as failed and no partly read canvas is shown.
TEST_F(CanvasTest, AnyFailedRequestOfAReadShowsTheFailureAndRetryReadsAgain)
{
    struct Case {
        char const* name;
        std::string method;
        std::string path;
        standin::Script script;
    };
    Case const cases[] = {
        {"the ensure refused", "POST", base + "/ensure", standin::Script::respond(standin::Reply::refusal(500, "boom", "Down."))},
        {"the cards dropped", "GET", base + "/cards", standin::Script::drop()},
        {"the relations garbled", "GET", base + "/relations", standin::Script::respond(standin::Reply::json(200, "{\"relations\": 3}"))},
        {"the viewport refused", "GET", base + "/viewport", standin::Script::respond(standin::Reply::refusal(503, "busy", "Busy."))},
    };
    for (auto const& c : cases) {
        service->clear_records();
        // Twice: the HTTP client tries a request again once when its reused connection drops.
        service->script(c.method, c.path, c.script);
        service->script(c.method, c.path, c.script);
        // The failure may already be back once the update settles, on a loaded machine: the
        // read shows as loading from the moment it starts.
        bool loading = false;
        // The state is looked at inside the same update that starts the read, before the executor
        // runs again and could take in an answer.
        act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            canvas.read(ccx);
            loading = CanvasTestView::of(canvas).cards.reading().is_not_read();
            return 0;
        });
        EXPECT_TRUE(loading) << c.name;
        ASSERT_TRUE(run_until([&] { return !CanvasTestView::of(state()).cards.reading().is_not_read(); })) << c.name;
        EXPECT_TRUE(CanvasTestView::of(state()).cards.reading().is_failed()) << c.name;
        EXPECT_EQ(state().loaded(), nullptr) << c.name;
        if (c.method == "POST") {
            EXPECT_TRUE(service->requests_to("GET", base + "/cards").empty()) << "nothing is read before the canvas exists";
        }
        // A refusal or a garbled reply uses up one of the two scripts. The one left over would
        // answer the same request of the next read, also in the later cases and in the retry after
        // the loop, so it is removed here.
        service->forget_scripts(c.method, c.path);
    }
    frame();
    // The retry runs after the scripts are gone, on the canvas that the last case left failed, so
    // it shows that a failure does not block a later read.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.read(ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return CanvasTestView::of(state()).cards.reading().is_read(); }));
    auto const cards = service->requests_to("GET", base + "/cards");
    ASSERT_FALSE(cards.empty());
    EXPECT_EQ(cards.back().query, "include_archived=false");
    // The ensure request carries an empty JSON object. `bodies` gives a null value for a request
    // without a body, so the two are told apart.
    EXPECT_EQ(bodies("POST", base + "/ensure").back(), json::object());
}

// The delay before a save starts again at each step, so a run of steps ends in one request that
// carries the last camera.
TEST_F(CanvasTest, WheelStepsSaveOneViewport250MsAfterTheLast)
{
    service->clear_records();
    auto const stage = *state().stage();
    vorn::Point<vorn::Pixels> const at{stage.origin.x + vorn::px(30), stage.origin.y + vorn::px(30)};
    move_to(at);
    // Ten steps 100 ms apart take a second in all, yet no pause reaches 250 ms. A delay counted
    // from the first step would have sent a viewport in the middle of the loop.
    for (int i = 0; i < 10; ++i) {
        platform->simulate_input(vorn::ScrollWheelEvent{at, vorn::ScrollDelta::in_lines({0, 1}), {}, vorn::TouchPhase::Moved});
        cx->run_until_parked();
        cx->advance_clock(100ms);
    }
    // A purely horizontal step changes nothing.
    auto const zoomed = CanvasTestView::of(state()).viewport.camera();
    platform->simulate_input(vorn::ScrollWheelEvent{at, vorn::ScrollDelta::in_lines({3, 0}), {}, vorn::TouchPhase::Moved});
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).viewport.camera(), zoomed);
    EXPECT_TRUE(service->requests_to("PUT", base + "/viewport").empty());
    // The loop's last advance already took 100 ms of the delay, so these 200 ms bring it to 300
    // and past 250. The horizontal step in between does not start the delay again.
    cx->advance_clock(200ms);
    ASSERT_TRUE(run_until([&] { return !CanvasTestView::of(state()).viewport.save_waits(); }));
    auto const sent = bodies("PUT", base + "/viewport");
    ASSERT_EQ(sent.size(), 1u);
    // The service gets the camera in thousandths, and the saved viewport is kept in that rounded
    // form, while the camera on the stage keeps its full precision.
    EXPECT_EQ(sent[0], (json{{"x", camera::thousandths(zoomed.x)}, {"y", camera::thousandths(zoomed.y)}, {"zoom", camera::thousandths(zoomed.zoom)}}));
    EXPECT_EQ(CanvasTestView::saved_viewport(state()), camera::rounded(zoomed));
    // 0.85 * 1.1^10 is about 2.205, below the highest zoom of 2.5, so the clamp does not hide a
    // missing or doubled step.
    EXPECT_NEAR(zoomed.zoom, 0.85 * std::pow(1.1, 10), 1e-9) << "each event is one step, whatever its size";
}

// The whole path of a drag is followed: pointer to world units, one request for the move, one
// history entry, then Undo and Redo, which reach the service as well.
TEST_F(CanvasTest, DraggingACardSavesItsWholeUnitPlaceAndUndoPutsItBack)
{
    service->clear_records();
    auto const from = on_title("card-vell");
    // Pixels are divided by the zoom of 0.85: 85 becomes 100 units and 42.5 becomes 50, so the
    // card goes from (420, 60) to (520, 110). The fixture's drag stops halfway, and the single
    // request below shows that the halfway place is not saved.
    drag(from, {from.x + vorn::px(85), from.y + vorn::px(42.5f)});
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids(), (std::vector<std::string>{"card-vell"}));
    auto const moved = bodies("POST", base + "/cards/positions");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (json{{"updates", {{{"id", "card-vell"}, {"position_x", 520}, {"position_y", 110}}}}}));
    EXPECT_EQ(stored("card-vell")["position_x"], 520);
    ASSERT_EQ(CanvasTestView::of(state()).history.undo().size(), 1u);

    key("ctrl-z");
    // Settled saves alone are not enough here: the history must also have finished its step, since
    // the redo entry is checked next and another step is pressed after it.
    ASSERT_TRUE(run_until([&] { return settled() && !CanvasTestView::of(state()).history.stepping(); }));
    EXPECT_EQ(stored("card-vell")["position_x"], 420);
    EXPECT_EQ(shown("card-vell").position_x, 420);
    EXPECT_EQ(CanvasTestView::of(state()).history.redo().size(), 1u);
    key("ctrl-shift-z");
    ASSERT_TRUE(run_until([&] { return settled() && !CanvasTestView::of(state()).history.stepping(); }));
    EXPECT_EQ(stored("card-vell")["position_y"], 110);
}

// At a zoom of 0.25 the cards are painted by the stage instead of being elements of their own. The
// test checks that the accessibility tree, dragging, the wheel and the double press still work on
// them.
TEST_F(CanvasTest, FarOutTheStagePaintsTheCardsWhichTakePressesAsTheirElementsDo)
{
    // The accessibility tree is built only after this activation, so it comes before the frame
    // whose labels are read.
    platform->simulate_a11y_activation();
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.look({-30, 20, 0.25}, ccx);
        return 0;
    });
    frame();
    auto const painted = [&] {
        std::vector<std::string> ids;
        for (auto const& each : CanvasTestView::painted(state())) {
            ids.push_back(each.id);
        }
        // Sorted, because the check is about which cards are painted and not in what order.
        std::ranges::sort(ids);
        return ids;
    };
    EXPECT_EQ(painted(), (std::vector<std::string>{"card-compact", "card-compass", "card-ilse", "card-map-lies", "card-tide-guild",
                                                   "card-vell"}));
    auto const groups = a11y_labels(vorn::A11yRole::Group);
    for (auto const* title : {"Harbour of Vell", "Ilse Marrow", "The map lies"}) {
        EXPECT_NE(std::ranges::find(groups, title), groups.end()) << title << " is in the accessibility tree";
    }

    // A drag by the title: 25 pixels at zoom 0.25 are 100 world units, as at any zoom.
    service->clear_records();
    auto const from = on_title("card-vell");
    // 25 / 0.25 = 100 and 12.5 / 0.25 = 50, the same move in world units as the drag at 0.85, so
    // the request expected below is the same too.
    drag(from, {from.x + vorn::px(25), from.y + vorn::px(12.5f)});
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids(), (std::vector<std::string>{"card-vell"}));
    auto const moved = bodies("POST", base + "/cards/positions");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (json{{"updates", {{{"id", "card-vell"}, {"position_x", 520}, {"position_y", 110}}}}}));

    // A plain wheel over a painted body stays with the card; with Ctrl it zooms the stage.
    auto const body = on_title("card-vell");
    // The title point lies 12 units, or 3 pixels at this zoom, below the card's top. Twenty pixels
    // further down is 92 units into the card, below its title. The point is taken anew because the
    // drag has moved the card.
    vorn::Point<vorn::Pixels> const over_body{body.x, body.y + vorn::px(20)};
    move_to(over_body);
    platform->simulate_input(vorn::ScrollWheelEvent{over_body, vorn::ScrollDelta::in_lines({0, 1}), {}, vorn::TouchPhase::Moved});
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).viewport.camera().zoom, 0.25);
    vorn::Modifiers control;
    control.control = true;
    platform->simulate_input(vorn::ScrollWheelEvent{over_body, vorn::ScrollDelta::in_lines({0, 1}), control, vorn::TouchPhase::Moved});
    cx->run_until_parked();
    // One step with Ctrl: 0.25 * 1.1 = 0.275. The same step without it left the zoom as it was.
    EXPECT_NEAR(CanvasTestView::of(state()).viewport.camera().zoom, 0.275, 1e-9);
    // Goes back to the far zoom that the Ctrl step changed, and puts a text being written on one
    // card. That card then has a status label, although it is painted and has no element.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.look({-30, 20, 0.25}, ccx);
        CanvasTestView::of(canvas).written_in["card-ilse"] = "Apprentice";
        return 0;
    });
    frame();
    EXPECT_EQ(a11y_labels(vorn::A11yRole::Status), (std::vector<std::string>{"Writing..."}));

    // A double press on the title edits it in place, on the card's own element from then on.
    auto const title = on_title("card-vell");
    // The last value is the click count. A press that arrives with 2 is the second of a double
    // press, so no single press is simulated before it.
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), title, {}, 2});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), title, {}, 2});
    cx->run_until_parked();
    frame();
    ASSERT_TRUE(CanvasTestView::of(state()).editing);
    EXPECT_EQ(CanvasTestView::of(state()).editing->card(), "card-vell");
    EXPECT_EQ(CanvasTestView::of(state()).editing->field(), editing::Field::Title);
    // The edited card has left the painted ones: it needs its own element to hold the text area,
    // and painting it too would show it twice.
    auto const still = painted();
    EXPECT_EQ(std::ranges::find(still, "card-vell"), still.end());
}

// What a frame's scene shows: every quad's and glyph's place, clip, colour and tile.
std::vector<std::string> kept_scene_shown(vorn::Scene const& scene)
{
    auto bounds = [](vorn::Bounds<vorn::ScaledPixels> const& b) {
        return fmt::format("{},{} {}x{}", b.origin.x.value, b.origin.y.value, b.size.width.value, b.size.height.value);
    };
    std::vector<std::string> out;
    for (auto const& quad : scene.quads()) {
        out.push_back(fmt::format("quad {} in {} {} r{}", bounds(quad.bounds), bounds(quad.content_mask.bounds), quad.background.solid.h,
                                  quad.corner_radii.top_left.value));
    }
    for (auto const& glyph : scene.monochrome_sprites()) {
        out.push_back(fmt::format("glyph {} in {} tile {} {}", bounds(glyph.bounds), bounds(glyph.content_mask.bounds), glyph.tile.tile_id.value,
                                  glyph.color.l));
    }
    // Sorted, so two scenes are equal when they hold the same quads and glyphs, in whatever order
    // these were pushed.
    std::ranges::sort(out);
    return out;
}

// How a frame painted every relation line, in the order of `KeptLines::Counts`.
enum class KeptLinesWere : std::uint8_t { Recorded, Replayed, Scaled };

// A painted card's recording is used again as long as the card shows the same. It is replayed when
// moved by whole pixels and scaled while the zoom changes. The first part counts which of these
// happened for each kind of change; the second compares a replay with a fresh paint.
TEST_F(CanvasTest, FarOutACardIsPaintedAgainOnlyWhenWhatItShowsChangedAndItsReplayIsAFreshPaint)
{
    auto const look_at = [&](camera::Camera camera) {
        act([camera](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            canvas.look(camera, ccx);
            return 0;
        });
    };
    look_at({-30, 20, 0.25});
    frame();
    auto const counts = [&] { return CanvasTestView::kept_cards(state()).counts(); };
    ASSERT_EQ(counts().recorded, 6u);

    // The three counts of a step add up to the six cards, so a card that is painted needlessly
    // shows up as one replay too few.
    struct Step {
        char const* what;
        std::function<void(Canvas&, vorn::Context<Canvas>&)> change;
        std::size_t recorded;
        std::size_t replayed;
        std::size_t scaled;
        // How every relation line was painted; unchecked where a selected card's lines are lit.
        std::optional<KeptLinesWere> lines;
    };
    using enum KeptLinesWere;
    auto const lines = [&] { return CanvasTestView::kept_lines(state()).counts(); };
    // Summed over the three ways, so the number of lines is known however the frame before
    // happened to paint them.
    std::size_t const line_count = lines().recorded + lines().replayed + lines().scaled;
    ASSERT_GT(line_count, 0u);
    // The steps build on each other and must keep their order. Moving by (3, -2) replays all six
    // cards, while half a pixel records all six again but still replays the lines. Trading two
    // cards records those two and replays four. The last step changes nothing itself: it needs the
    // scaled frame of the step before, after which the cards are recorded at their own size.
    Step const steps[] = {
        {"a pan by whole pixels moves every card's recording",
         [](Canvas& c, vorn::Context<Canvas>& ccx) { c.look({CanvasTestView::of(c).viewport.camera().x + 3, CanvasTestView::of(c).viewport.camera().y - 2, CanvasTestView::of(c).viewport.camera().zoom}, ccx); }, 0, 6, 0, Replayed},
        {"a pan by half a pixel paints them afresh, their glyphs on other pixels",
         [](Canvas& c, vorn::Context<Canvas>& ccx) { c.look({CanvasTestView::of(c).viewport.camera().x + 0.5, CanvasTestView::of(c).viewport.camera().y, CanvasTestView::of(c).viewport.camera().zoom}, ccx); }, 6, 0, 0, Replayed},
        {"a selected card shows its ring",
         [](Canvas& c, vorn::Context<Canvas>& ccx) {
             CanvasTestView::of(c).selection = selection::Selection{std::vector<api::canvas::CardId>{"card-vell"}};
             ccx.notify();
         },
         1, 5, 0, std::nullopt},
        {"a card being written in shows its new text",
         [](Canvas& c, vorn::Context<Canvas>& ccx) {
             CanvasTestView::of(c).written_in["card-ilse"] = "Apprentice";
             ccx.notify();
         },
         1, 5, 0, Replayed},
        {"a card whose stored body changed is read and painted again",
         [](Canvas& c, vorn::Context<Canvas>& ccx) {
             for (auto& each : c.loaded()->cards) {
                 if (each.id == "card-compass") {
                     each.body = "<p>Points to the drowned bell.</p>";
                 }
             }
             ccx.notify();
         },
         1, 5, 0, Replayed},
        {"a card whose stored title changed and a plot card put in another act are painted again",
         [](Canvas& c, vorn::Context<Canvas>& ccx) {
             c.card("card-vell")->title = "Harbour of Vell, drowned";
             c.card("card-map-lies")->act_number = 1;
             ccx.notify();
         },
         2, 4, 0, Replayed},
        {"two cards trading places in the canvas's order are each painted afresh, never from the other's recording",
         [](Canvas& c, vorn::Context<Canvas>& ccx) {
             auto& cards = c.loaded()->cards;
             std::swap(cards[0], cards[1]);
             ccx.notify();
         },
         2, 4, 0, std::nullopt},
        {"a wheel step scales every recording",
         [](Canvas& c, vorn::Context<Canvas>& ccx) { c.look(camera::zoom_at(CanvasTestView::of(c).viewport.camera(), {200, 200}, 1 / camera::zoom_in_step), ccx); }, 0, 0, 6, Scaled},
        {"once the zoom rests they are painted at their own size", [](Canvas&, vorn::Context<Canvas>& ccx) { ccx.notify(); }, 6, 0, 0, Recorded},
    };
    for (auto const& step : steps) {
        SCOPED_TRACE(step.what);
        act([&](Canvas& c, vorn::Window&, vorn::Context<Canvas>& ccx) {
            step.change(c, ccx);
            return 0;
        });
        // Drawing the frame changes no card, so the next one compares no card's texts.
        auto const revision = CanvasTestView::of(state()).cards.revision();
        // The revision was taken after the step's change, so a rise found below can only come from
        // drawing.
        frame();
        EXPECT_EQ(CanvasTestView::of(state()).cards.revision(), revision);
        EXPECT_EQ(counts().recorded, step.recorded);
        EXPECT_EQ(counts().replayed, step.replayed);
        EXPECT_EQ(counts().scaled, step.scaled);
        if (step.lines) {
            // The order must be that of the enumerators, since the step's value is used as the
            // index: Recorded 0, Replayed 1, Scaled 2.
            std::size_t const were[] = {lines().recorded, lines().replayed, lines().scaled};
            EXPECT_EQ(were[static_cast<std::size_t>(*step.lines)], line_count);
        }
    }

    // Moved by whole pixels, the recordings push what painting every card afresh there pushes.
    look_at({-27, 18, 0.25});
    // Two frames, as the zoom has just changed: the first may scale the old recordings, the second
    // paints them at their own size. The move from (-27, 18) to (-20, 25) is then 7 whole pixels
    // each way and can be replayed.
    frame();
    frame();
    look_at({-20, 25, 0.25});
    frame();
    ASSERT_EQ(counts().replayed, 6u) << counts().recorded << " recorded, " << counts().scaled << " scaled";
    auto const [replayed, afresh] = replayed_and_afresh(kept_scene_shown);
    // Makes sure that the second scene was painted afresh. Without this, two replays of one
    // recording would compare equal and prove nothing.
    ASSERT_EQ(counts().recorded, 6u);
    EXPECT_EQ(replayed, afresh);

    // A drag moves the dragged card's lines alone: those are drawn afresh, every other one is moved.
    std::size_t touching = 0;
    // A relation counts once if the card is at either end. The two assertions after the loop make
    // sure that there are both lines that touch the card and lines that do not, so neither count
    // below is trivially zero.
    for (auto const& relation : state().loaded()->relations) {
        touching += relation.source_card_id == "card-vell" || relation.target_card_id == "card-vell" ? 1 : 0;
    }
    ASSERT_GT(touching, 0u);
    ASSERT_LT(touching, line_count);
    // A drag in progress is set up directly in the gesture: the card's start place and an offset.
    // The card itself is not changed, and the revision compared below shows that drawing the
    // offset does not change it either.
    act([](Canvas& c, vorn::Window&, vorn::Context<Canvas>& ccx) {
        gesture::Move move;
        move.moved = true;
        move.card = "card-vell";
        move.offset = {8, 4};
        auto const* vell = c.card("card-vell");
        move.starts.push_back({vell->id, vell->position_x, vell->position_y});
        CanvasTestView::gesture(c) = std::move(move);
        ccx.notify();
        return 0;
    });
    auto const revision = CanvasTestView::of(state()).cards.revision();
    frame();
    EXPECT_EQ(CanvasTestView::of(state()).cards.revision(), revision);
    // The lines at the dragged card are recorded, the rest replayed and none scaled.
    EXPECT_EQ(lines(), (relations::KeptLines::Counts{touching, line_count - touching, 0}));
}

// The grid is kept more strictly than the cards: it is pushed again only for the same camera, and
// it is recorded only in the second frame with that camera.
TEST_F(CanvasTest, TheGridOfACameraAtRestIsPushedAgainAsAFreshPaintWouldPushItAndPaintedAfreshOnceItMoves)
{
    auto const look_at = [&](camera::Camera camera) {
        act([camera](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            canvas.look(camera, ccx);
            return 0;
        });
    };
    auto const again = [&] {
        act([](Canvas&, vorn::Window&, vorn::Context<Canvas>& ccx) {
            ccx.notify();
            return 0;
        });
    };
    auto const grid = [&] { return CanvasTestView::kept_grid(state()).counts(); };
    struct Step {
        char const* what;
        std::function<void()> change;
        KeptGrid::Counts counts;
    };
    // The counts stand for painted, recorded and pushed again. The first frame at a camera paints,
    // the next records and the third pushes. A move by one whole pixel, which a card's recording
    // would survive, starts this over, and so does another zoom.
    Step const steps[] = {
        {"a camera moved", [&] { look_at({-30, 20, 0.25}); }, {1, 0, 0}},
        {"the same grid again is recorded", again, {0, 1, 0}},
        {"and then pushed again", again, {0, 0, 1}},
        {"moved by a whole pixel", [&] { look_at({-29, 20, 0.25}); }, {1, 0, 0}},
        {"at another zoom", [&] { look_at({-29, 20, 0.3}); }, {1, 0, 0}},
        {"at rest there", again, {0, 1, 0}},
    };
    for (auto const& step : steps) {
        step.change();
        frame();
        EXPECT_EQ(grid(), step.counts) << step.what;
    }
    // The last step left the grid recorded, so one more frame with the same camera gives the
    // replay that is compared next.
    again();
    frame();
    ASSERT_EQ(grid(), (KeptGrid::Counts{0, 0, 1}));
    auto const [replayed, afresh] = replayed_and_afresh(kept_scene_shown);
    // The kept grid was dropped, so this frame counts as a first one and paints. The two scenes
    // therefore come from different ways of drawing.
    ASSERT_EQ(grid(), (KeptGrid::Counts{1, 0, 0}));
    EXPECT_EQ(replayed, afresh);
}

// Below two device pixels an em is drawn as bars instead of glyphs. The title is looked at on both
// sides of that limit, with 1.4 pixels at a zoom of 0.1 and 3.5 at 0.25.
TEST_F(CanvasTest, FarOutTextUnderTwoDevicePixelsIsGreekedAWordABar)
{
    // Harbour of Vell's title in its area of the window: its glyphs, and the bars of its ink.
    struct Title {
        std::size_t glyphs = 0;
        struct Bar {
            vorn::Bounds<vorn::ScaledPixels> bounds;
            float opacity;
        };
        std::vector<Bar> bars;
    };
    // Set by `title_at` on each call, so it belongs to the zoom that was drawn last and must be
    // read before the next call.
    float title_left = 0;
    auto const title_at = [&](double zoom) {
        act([zoom](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            canvas.look({-30, 20, zoom}, ccx);
            return 0;
        });
        frame();
        auto const stage = *state().stage();
        auto const placed = std::ranges::find(CanvasTestView::painted(state()), std::string("card-vell"), &painted::Placed::id);
        EXPECT_NE(placed, CanvasTestView::painted(state()).end());
        auto const& area = placed->parts.title;
        // The painted areas count from the stage, the scene from the window, so the stage's origin
        // is added. Pixels are taken over as scaled pixels one to one, which holds for a scale
        // factor of 1.
        vorn::Bounds<vorn::ScaledPixels> const title{
            {vorn::ScaledPixels(stage.origin.x.value + static_cast<float>(area.x)), vorn::ScaledPixels(stage.origin.y.value + static_cast<float>(area.y))},
            {vorn::ScaledPixels(static_cast<float>(area.width)), vorn::ScaledPixels(static_cast<float>(area.height))}};
        title_left = title.origin.x.value;
        return in_window([&](vorn::Window& window, vorn::App& app) {
            // Bars are told from the other quads in the title's area by the hue, saturation and
            // lightness of the card's text. Alpha is left out of the comparison, because it is
            // what differs for a bar, and is recorded instead.
            vorn::Hsla const ink = colours::of(theme::ActiveTheme::theme(app).palette()).card_text;
            Title out;
            vorn::Scene const& scene = window.rendered_scene();
            for (auto const& glyph : scene.monochrome_sprites()) {
                // A glyph counts by its centre, so one that only reaches over the edge from a
                // neighbouring area is not taken for the title's.
                out.glyphs += title.contains(glyph.bounds.center()) ? 1 : 0;
            }
            for (auto const& quad : scene.quads()) {
                vorn::Hsla const c = quad.background.solid;
                if (title.contains(quad.bounds.center()) && c.h == ink.h && c.s == ink.s && c.l == ink.l) {
                    out.bars.push_back({quad.bounds, c.a});
                }
            }
            // From left to right, as the loop below compares each bar with the one before it.
            std::ranges::sort(out.bars, {}, [](auto const& b) { return b.bounds.origin.x.value; });
            return out;
        });
    };

    // At a zoom of 0.1 the title's em is 1.4 pixels: its words are bars a pixel tall on whole
    // pixels from where its text starts, words a space under a pixel apart in one bar, separate
    // bars at least a pixel apart, with the ink of 0.7 pixels at half opacity.
    Title const far = title_at(0.1);
    EXPECT_EQ(far.glyphs, 0u);
    ASSERT_GE(far.bars.size(), 1u);
    // The title has three words, so there are at most three bars, and fewer where the space
    // between two words is under a pixel and they share one.
    EXPECT_LE(far.bars.size(), 3u);
    // The text starts 0.75 * 16 = 12 units inside the title's area, which is 1.2 pixels at this
    // zoom. Bars stand on whole pixels, so the place found may be up to half a pixel off.
    EXPECT_NEAR(far.bars.front().bounds.origin.x.value, title_left + 0.75f * 16 * 0.1f, 0.5f);
    for (std::size_t i = 0; i < far.bars.size(); ++i) {
        SCOPED_TRACE(i);
        auto const& bar = far.bars[i].bounds;
        EXPECT_EQ(bar.size.height.value, 1.0f);
        EXPECT_GE(bar.size.width.value, 1.0f);
        EXPECT_EQ(bar.origin.x.value, std::round(bar.origin.x.value));
        // Half of the 1.4 pixel em is 0.7 pixels of ink. Spread over a bar one pixel tall and at
        // half opacity, it gives 0.7 * 0.5 = 0.35.
        EXPECT_NEAR(far.bars[i].opacity, 0.35f, 1e-5f);
        if (i > 0) {
            auto const& before = far.bars[i - 1].bounds;
            EXPECT_GE(bar.origin.x.value, before.origin.x.value + before.size.width.value + 1);
        }
    }

    // Moved by whole pixels, the kept cards push what painting them greeked afresh pushes.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.look({-27, 18, 0.1}, ccx);
        return 0;
    });
    frame();
    // The camera went from (-30, 20) to (-27, 18) at the same zoom, whole pixels both ways, so all
    // painted cards must be replays before the two scenes are compared.
    ASSERT_EQ(CanvasTestView::kept_cards(state()).counts().replayed, CanvasTestView::painted(state()).size());
    auto const [replayed, afresh] = replayed_and_afresh(kept_scene_shown);
    EXPECT_EQ(replayed, afresh);

    // At 0.25 its em is 3.5 pixels: glyphs again.
    Title const near = title_at(0.25);
    EXPECT_GT(near.glyphs, 0u);
    EXPECT_TRUE(near.bars.empty());
}

// A long body is shaped only as far as its card shows it: the card shows what it shows of the
// body's first 200 characters, which more than fill it and are shaped whole.
TEST_F(CanvasTest, FarOutALongBodyShowsWhatItsStartShows)
{
    std::string body;
    // Mixes what could put a cut in the wrong place: letters of two bytes in UTF-8, and a line
    // break after every eighth piece. The loop goes by bytes and stops at the first size of 6000
    // or more.
    for (int i = 0; body.size() < 6000; ++i) {
        body += i % 8 == 7 ? "Tar and salt \u00e9.\n" : "Tar, herring and salt memory along the quay of Vell \u00e9t\u00e9. ";
    }
    // Cuts by characters and not by bytes: `writing::chunk` gives the first characters, and its
    // size in bytes is where the body is cut, so a two-byte letter is not split.
    auto const start = [&](std::size_t characters) { return body.substr(0, writing::chunk(body, 0, characters).size()); };
    // Puts the text on the card as one being written, which changes what is shown without touching
    // the stored body, and returns the whole scene of the frame.
    auto const shown = [&](double zoom, std::string const& text) {
        act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            canvas.look({-30, 20, zoom}, ccx);
            CanvasTestView::of(canvas).written_in["card-ilse"] = text;
            return 0;
        });
        frame();
        return in_window([&](vorn::Window& window, vorn::App&) { return kept_scene_shown(window.rendered_scene()); });
    };
    // Greeked, and in glyphs.
    for (double const zoom : {0.1, 0.25, 0.45}) {
        SCOPED_TRACE(zoom);
        auto const whole = shown(zoom, body);
        EXPECT_EQ(whole, shown(zoom, start(200)));
        // A start of 40 characters must look different. That shows the card has room for more than
        // 40, so the equality above is not met merely because the text is hidden.
        EXPECT_NE(whole, shown(zoom, start(40)));
    }
}

// Two moves of one card overlap and the earlier one fails. Putting its old place back would undo
// the later move, which the service has taken, so only the history entry of the failed move goes.
TEST_F(CanvasTest, AFailedMoveGoesBackOnlyWhereNoLaterMoveReachedTheService)
{
    auto move = [&](double x) {
        act([x](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            canvas.move_cards({{"card-vell", x, 60}}, ccx);
            return 0;
        });
    };
    // The first save fails after the second one reached the service.
    service->script("POST", base + "/cards/positions",
                    standin::Script::respond(standin::Reply::refusal(500, "boom", "Down."), 300ms));
    move(500);
    move(600);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(shown("card-vell").position_x, 600) << "the later move's place stays";
    EXPECT_TRUE(CanvasTestView::of(state()).saves.failure_shows());
    EXPECT_EQ(CanvasTestView::of(state()).history.undo().size(), 1u) << "the failed move's entry is forgotten";

    // A count the service did not match: the banner, and the canvas reads what the service holds.
    service->clear_records();
    service->script("POST", base + "/cards/positions", standin::Script::respond(standin::Reply::json(200, R"({"updated_count":0})")));
    // One card is sent and the answer reports none updated, so the place the service holds is not
    // known. The canvas reads the cards again instead of guessing, which brings 600 back.
    move(700);
    ASSERT_TRUE(run_until([&] { return settled() && !CanvasTestView::of(state()).cards.busy(); }));
    EXPECT_FALSE(service->requests_to("GET", base + "/cards").empty());
    EXPECT_EQ(shown("card-vell").position_x, 600) << "as the service holds it";
    // Still the one entry of the move to 600: the move to 700 has been forgotten like the first
    // failed one.
    EXPECT_EQ(CanvasTestView::of(state()).history.undo().size(), 1u);
}

// Three deletions are followed: one undone after its answer, one that fails while an Undo is
// waiting, and one that succeeds while an Undo is waiting.
TEST_F(CanvasTest, DeletingArchivesTheSelectionAndUndoRestoresItOnceTheArchiveIsAnswered)
{
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        // The key press goes to whatever has the focus, so the canvas must hold it before Delete
        // is pressed. The frame after this update lets the focus take effect.
        window.input()->focus(CanvasTestView::of(canvas).links.focus(), ccx);
        CanvasTestView::of(canvas).selection = selection::Selection{std::vector<api::canvas::CardId>{"card-compass", "card-ilse"}};
        return 0;
    });
    frame();
    key("delete");
    EXPECT_EQ(state().card("card-ilse"), nullptr) << "off the stage at once";
    EXPECT_TRUE(CanvasTestView::of(state()).selection.empty());
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(bodies("PATCH", base + "/cards/card-ilse").back(), (json{{"is_archived", true}}));
    EXPECT_EQ(stored("card-compass")["is_archived"], true);

    key("ctrl-z");
    ASSERT_TRUE(run_until([&] { return settled() && !CanvasTestView::of(state()).history.stepping(); }));
    // Undo restores the selection together with the cards, in its earlier order.
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids(), (std::vector<std::string>{"card-compass", "card-ilse"}));
    EXPECT_EQ(stored("card-ilse")["is_archived"], false);
    EXPECT_EQ(CanvasTestView::of(state()).history.redo().size(), 1u);

    // While a deletion's archive is not answered, Undo waits rather than race it.
    service->script("PATCH", base + "/cards/card-vell", standin::Script::respond(standin::Reply::json(200, "{}"), 300ms));
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        CanvasTestView::of(canvas).selection = selection::Selection{std::vector<api::canvas::CardId>{"card-vell"}};
        return canvas.delete_selection(ccx);
    });
    // False asks for Undo. The archive's answer is still 300 ms away, so the step does not start,
    // and the card stays off the stage.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.step_history(false, ccx);
        return 0;
    });
    EXPECT_FALSE(CanvasTestView::of(state()).history.stepping());
    EXPECT_EQ(state().card("card-vell"), nullptr);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_NE(state().card("card-vell"), nullptr) << "the garbled answer counts as failed: the card is back";
    EXPECT_TRUE(CanvasTestView::of(state()).saves.failure_shows());
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids(), (std::vector<std::string>{"card-vell"}));
    // With the deletion failed and the card back, a waiting Undo would have nothing of its own
    // left to take back and would reach for an older entry.
    EXPECT_FALSE(CanvasTestView::of(state()).history.held()) << "the failed deletion takes the waiting Undo with it";

    // Answered, the archive lets the Undo pressed meanwhile run: a quick Ctrl+Z after Delete is kept.
    service->script("PATCH", base + "/cards/card-vell", standin::Script::hold());
    // The deletion above has sent a PATCH for the same card, so the requests are counted from here
    // and not from zero.
    std::size_t const sent = bodies("PATCH", base + "/cards/card-vell").size();
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) { return canvas.delete_selection(ccx); });
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.step_history(false, ccx);
        return 0;
    });
    // The optional holds the direction that waits. One holding false means a waiting Undo, which
    // is not the same as an empty one.
    EXPECT_EQ(CanvasTestView::of(state()).history.held(), std::optional(false));
    ASSERT_TRUE(run_until([&] { return bodies("PATCH", base + "/cards/card-vell").size() == sent + 1; }));
    service->release_held();
    // Settled saves could also be seen in between, after the archive and before the Undo's own
    // request. The card being back on the stage rules that moment out.
    ASSERT_TRUE(run_until([&] { return settled() && !CanvasTestView::of(state()).history.stepping() && state().card("card-vell") != nullptr; }));
    EXPECT_EQ(stored("card-vell")["is_archived"], false);
    EXPECT_EQ(bodies("PATCH", base + "/cards/card-vell").back(), (json{{"is_archived", false}}));
    EXPECT_FALSE(CanvasTestView::of(state()).history.held());
    // One entry and not two, although the first Undo of this test left one as well: the new
    // deletion has dropped it.
    EXPECT_EQ(CanvasTestView::of(state()).history.redo().size(), 1u);
}

TEST_F(CanvasTest, NewCardsTypedTextAndActsReachTheService)
{
    service->clear_records();
    // Counted at once: the stand-in on loopback may have answered one before the test looks again.
    std::size_t adding = 0;
    // Both cards are added in one update, so no answer can come in between and the second has to
    // find its place from the first's reserved area.
    act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.add_card(api::canvas::CardKind::Lore, ccx);
        canvas.add_card(api::canvas::CardKind::Character, ccx);
        adding = CanvasTestView::making(canvas);
        return 0;
    });
    EXPECT_EQ(adding, 2u);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    auto const made = bodies("POST", base + "/cards");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]["title"], "New Note");
    EXPECT_EQ(made[0]["card_type"], "lore");
    EXPECT_EQ(made[0]["width"], 312);
    EXPECT_NE(std::pair(made[0]["position_x"], made[0]["position_y"]), std::pair(made[1]["position_x"], made[1]["position_y"]))
        << "the second keeps clear of the first's reserved area";
    // The demo canvas has six cards at 0 to 5, so the first new one is at 6. `at` throws if it was
    // not added, where an index would read past the end.
    auto const& note = state().loaded()->cards.at(6);
    EXPECT_EQ(note.title, "New Note");

    // Typing in the title: one request 500 ms after the last change, trimmed.
    act([&](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.edit(note.id, editing::Field::Title, window, ccx);
        return 0;
    });
    ASSERT_TRUE(CanvasTestView::of(state()).editing);
    // A copy, because the reference above points into the loaded cards, and the updates that
    // follow may change them.
    auto const id = note.id;
    // The changes come 200 ms apart, less than the delay of 500, so each one starts the delay
    // again and the texts in between are not sent. After the loop 200 ms have passed since the
    // last change, and 400 more go past the 500.
    for (std::string_view typed : {"  T", "  Th", "  The tide  "}) {
        act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
            CanvasTestView::of(canvas).editing->text_area().update(ccx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) {
                area.content.replace(0, area.content.text.size(), typed);
            });
            // The text area is changed directly and not through key presses, so the canvas has to
            // be told that something was typed.
            canvas.typed(ccx);
            return 0;
        });
        cx->advance_clock(200ms);
    }
    // The card shows the trimmed text at once, before anything is sent.
    EXPECT_EQ(shown(id).title, "The tide");
    cx->advance_clock(400ms);
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).typed_saves.empty(); }));
    auto const titles = bodies("PATCH", base + "/cards/" + id);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], (json{{"title", "The tide"}}));

    // An act chosen shows at once; a failed save puts the old one back.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.choose_act({"card-map-lies", 4}, ccx);
        return 0;
    });
    EXPECT_EQ(shown("card-map-lies").act_number, 4u);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(stored("card-map-lies")["act_number"], 4);
    service->script("PATCH", base + "/cards/card-map-lies", standin::Script::respond(standin::Reply::refusal(500, "boom", "Down.")));
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.choose_act({"card-map-lies", 5}, ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return settled(); }));
    // The failed save goes back to 4, the act chosen and saved just before, and not to the one the
    // card had at the start.
    EXPECT_EQ(shown("card-map-lies").act_number, 4u);
    EXPECT_TRUE(CanvasTestView::of(state()).saves.failure_shows());
}

// Two saves of one title in flight at once could arrive in either order and leave the older text
// stored. The second therefore waits until the first is answered, even if that answer is a
// failure.
TEST_F(CanvasTest, SavesOfOneFieldGoOneAtATimeSoTheNewestTextArrivesLast)
{
    service->clear_records();
    // The first save is answered slowly; the text typed meanwhile waits for that answer.
    service->script("PATCH", base + "/cards/card-compass",
                    standin::Script::respond(standin::Reply::json(200, "{\"card\": null}"), 400ms));
    // Replaces the whole title and lets exactly the typing delay pass, so on return the save is
    // due: it is either sent or waiting behind an earlier one.
    auto type = [&](std::string_view text) {
        act([&](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
            canvas.edit("card-compass", editing::Field::Title, window, ccx);
            CanvasTestView::of(canvas).editing->text_area().update(ccx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) {
                area.content.replace(0, area.content.text.size(), text);
            });
            canvas.typed(ccx);
            return 0;
        });
        cx->advance_clock(editing::typed_delay);
        cx->run_until_parked();
    };
    type("Brass compass, old");
    ASSERT_TRUE(run_until([&] { return service->requests_to("PATCH", base + "/cards/card-compass").size() == 1; }));
    type("Brass compass, older");
    EXPECT_EQ(service->requests_to("PATCH", base + "/cards/card-compass").size(), 1u) << "one in flight per card field";
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).typed_saves.empty(); }));
    auto const sent = bodies("PATCH", base + "/cards/card-compass");
    ASSERT_EQ(sent.size(), 2u);
    // The second request carries the newest text, and the stored title matches it.
    EXPECT_EQ(sent[1], (json{{"title", "Brass compass, older"}}));
    EXPECT_EQ(stored("card-compass")["title"], "Brass compass, older");
    EXPECT_TRUE(CanvasTestView::of(state()).saves.failure_shows()) << "the unreadable first answer still counts as a failure";
}

// All requests fail here because no access token can be had. The canvas must report this once, put
// its change back and leave ending the session to the workspace.
TEST_F(CanvasTest, ARefusedSessionEndsItOncePerFailure)
{
    // A session the identity service no longer renews: every request of the canvas fails so.
    auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
    {
        auto lock = service->lock();
        area().refresh_tokens.clear();
    }
    auto base_connection = connect();
    connection::Connection ended(base_connection.client(),
                                 auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token}), std::nullopt);
    std::vector<CanvasEvent> heard;
    // The subscription is held in a local for the rest of the test, so that the events are still
    // heard when the save fails.
    auto listening = cx->update([&](vorn::App& app) {
        return app.subscribe<CanvasEvent>(*canvas, [&](vorn::Entity<Canvas> const&, CanvasEvent const& e, vorn::App&) { heard.push_back(e); });
    });
    service->clear_records();
    act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        CanvasTestView::replace_connection(canvas, ended);
        canvas.move_cards({{"card-vell", 500, 60}}, ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(heard, (std::vector<CanvasEvent>{CanvasEvent::SessionEnded}));
    EXPECT_TRUE(CanvasTestView::of(state()).saves.failure_shows());
    EXPECT_EQ(shown("card-vell").position_x, 420) << "the move that did not reach the service is put back";
    // The failure comes before the request itself: without a token, nothing is sent to the
    // service.
    EXPECT_TRUE(service->requests_to("POST", base + "/cards/positions").empty());
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.session_ending(); }), true) << "the workspace ends the session";
}

// Whether the legend opens by itself depends on two reads, that of the cards and that of the kept
// setting. The test sets both and opens the canvas anew for each value.
TEST_F(CanvasTest, TheLegendOpensByItselfOnAnEmptyCanvasUntilDismissedOnThisComputer)
{
    auto const local = local::LocalStore::open(*store);
    auto kept = [&] { return local.setting(controls::dismissed_key).value(); };
    // The canvas starts to keep the dismissal in the background. The wait ends when nothing is
    // being kept any more or when the value is already there.
    ASSERT_TRUE(run_until([&] { return !CanvasTestView::of(state()).legend.being_kept() || kept(); }));
    EXPECT_EQ(kept(), "1") << "a canvas with cards keeps the dismissal, though the legend never showed";
    {
        auto lock = service->lock();
        auto& seeded = standin::demo::library_of(*service).canvases[std::string(project)];
        seeded.cards.clear();
        seeded.relations.clear();
    }
    // A new canvas of the project, after the kept value was changed.
    auto reopen = [&](std::string_view value) {
        // The value is kept before the canvas is left. Going to the library drops the canvas, so
        // the next navigation builds one that reads the setting again.
        ASSERT_TRUE(local.keep_setting(std::string(controls::dismissed_key), std::string(value)).has_value());
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Library{}, window, c); });
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(Place::Canvas{std::string(project)}, window, c);
        });
        canvas = read([](Workspace const& w, vorn::App&) { return w.kept_canvas(); });
        // Waits for the cards and for the setting, since the legend cannot be judged while one of
        // them is still being read.
        ASSERT_TRUE(run_until([&] { return CanvasTestView::of(state()).cards.reading().is_read() && !CanvasTestView::of(state()).legend.being_read(); }));
        frame();
    };
    reopen("1");
    EXPECT_FALSE(state().legend_shows()) << "kept as dismissed";
    reopen("true");
    EXPECT_TRUE(state().legend_shows()) << "any other value counts as not dismissed";

    // The first card closes it and keeps the dismissal.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.add_card(api::canvas::CardKind::Plot, ccx);
        return 0;
    });
    // Adding a card changes the kept value from "true" to "1", which shows that the dismissal was
    // written anew and not just held in memory.
    ASSERT_TRUE(run_until([&] { return settled() && kept() == "1"; }));
    EXPECT_FALSE(state().legend_shows());
    EXPECT_EQ(CanvasTestView::of(state()).legend.state(), controls::LegendState::Dismissed);
}

// The clock is not advanced after typing, so the save is still waiting its delay when the canvas
// goes. The text must be sent then, or it would be lost.
TEST_F(CanvasTest, TypedTextWaitingItsDelayIsSentWhenTheCanvasIsDropped)
{
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.edit("card-compact", editing::Field::Body, window, ccx);
        CanvasTestView::of(canvas).editing->text_area().update(ccx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) {
            area.content.replace(0, area.content.text.size(), "Salt & silence");
        });
        canvas.typed(ccx);
        return 0;
    });
    service->clear_records();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Library{}, window, c); });
    // The test holds a handle of its own. Until it is given up too, leaving the page does not end
    // the canvas.
    canvas.reset();
    ASSERT_TRUE(run_until([&] { return !service->requests_to("PATCH", base + "/cards/card-compact").empty(); }));
    // A body is stored as HTML, so the typed "&" is sent as "&amp;". Titles go as plain text.
    EXPECT_EQ(bodies("PATCH", base + "/cards/card-compact")[0], (json{{"body", "Salt &amp; silence"}}));
}

TEST_F(CanvasTest, TheApplicationMayEndWhileTypedTextSentAtTheDropWaitsForItsReply)
{
    // The reply is held back past the end of the test: the application and then the I/O runtime
    // end while the send still waits for it, which must end the send on the main thread.
    service->script("PATCH", base + "/cards/card-compact",
                    standin::Script::respond(standin::Reply::json(200, stored("card-compact").dump()), 300ms));
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.edit("card-compact", editing::Field::Title, window, ccx);
        CanvasTestView::of(canvas).editing->text_area().update(ccx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>&) {
            area.content.replace(0, area.content.text.size(), "Compact of Ash");
        });
        canvas.typed(ccx);
        return 0;
    });
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(Place::Library{}, window, c); });
    canvas.reset();
    // Once the request has arrived, its reply is still being held back for up to 300 ms, so the
    // application ends below while the send is waiting.
    ASSERT_TRUE(run_until([&] { return !service->requests_to("PATCH", base + "/cards/card-compact").empty(); }));
    EXPECT_EQ(bodies("PATCH", base + "/cards/card-compact")[0], (json{{"title", "Compact of Ash"}}));
    end_application();
    // The held reply arrives on the I/O runtime after the application ended.
    std::this_thread::sleep_for(600ms);
}

// Cards handed over are shown as if written by hand: each starts 350 ms after the one before it in
// the list, and a card that is not loaded keeps its place in that order.
TEST_F(CanvasTest, MadeCardsAreFramedAndWrittenInOneAfterAnother)
{
    // "card-later" is not loaded yet: it waits, "Writing..." with nothing written, for a read.
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.hand_over({"card-vell", "card-later", "card-tide-guild"}, ccx);
        return 0;
    });
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-later"), "");
    EXPECT_EQ(CanvasTestView::of(state()).vael_cards.pending().size(), 1u);
    // Framed at once, the stage being laid out: Vell (420, 60) and the Tide Guild (560, 420).
    auto const& vell = shown("card-vell");
    auto const& guild = shown("card-tide-guild");
    auto const stage = *state().stage();
    // The expected camera is worked out from the two loaded cards alone. The third has no place
    // yet and cannot take part in the framing.
    auto const expected = *vael_cards::framing(std::vector{vell, guild}, {stage.size.width.value, stage.size.height.value});
    EXPECT_EQ(CanvasTestView::of(state()).viewport.camera(), expected);
    EXPECT_FALSE(CanvasTestView::of(state()).vael_cards.framing_waits());

    // Vell starts at once, 3 characters every 30 ms; the Guild, third in the list, 700 ms later.
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-vell"), "Tar");
    cx->advance_clock(30ms);
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-vell"), "Tar, h");
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-tide-guild"), "");
    // 30 + 670 = 700 ms, which is two places of 350 ms: the card not yet loaded still counts as
    // the second. The Guild's first three characters appear at that moment.
    cx->advance_clock(670ms);
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-tide-guild"), "Own");
    // "Tar, herring and salt memory." is 29 characters: done after ten steps.
    cx->advance_clock(1s);
    // Vell's 29 characters at 3 a step need ten steps, the last one with two. A finished card
    // loses its entry, and from then on its stored body is shown.
    cx->run_until_parked();
    EXPECT_FALSE(CanvasTestView::of(state()).written_in.contains("card-vell"));
    EXPECT_FALSE(CanvasTestView::of(state()).written_in.contains("card-tide-guild"));
    EXPECT_FALSE(CanvasTestView::of(state()).vael_cards.writes());
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-later"), "") << "not loaded: it keeps its empty text";

    // A read brings it: second in its list, it starts 350 ms later.
    {
        auto lock = service->lock();
        auto& cards = standin::demo::library_of(*service).canvases[std::string(project)].cards;
        // A copy of an existing stored card keeps all the fields a read needs; only the id and the
        // body are replaced.
        auto later = cards.front();
        later["id"] = "card-later";
        later["body"] = "<p>Mara</p>";
        cards.push_back(later);
    }
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.refresh_cards(ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return !CanvasTestView::of(state()).cards.busy(); }));
    EXPECT_TRUE(CanvasTestView::of(state()).vael_cards.pending().empty());
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-later"), "");
    // The wait counts from the read that brought the card and not from the hand-over, which is
    // long past. Its text comes from the body without the markup, so it starts with "Mar".
    cx->advance_clock(350ms);
    cx->run_until_parked();
    EXPECT_EQ(CanvasTestView::of(state()).written_in.at("card-later"), "Mar");
}

// With reduced motion neither the writing nor the move of the camera takes place, and the cards
// are not kept for later either.
TEST_F(CanvasTest, MadeCardsAreDroppedWhileAnimationsAreOff)
{
    cx->update([](vorn::App& app) { app.reduced_motion = true; });
    auto const before = CanvasTestView::of(state()).viewport.camera();
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        canvas.hand_over({"card-vell"}, ccx);
        return 0;
    });
    frame();
    EXPECT_TRUE(CanvasTestView::of(state()).written_in.empty());
    EXPECT_TRUE(CanvasTestView::of(state()).vael_cards.pending().empty());
    EXPECT_EQ(CanvasTestView::of(state()).viewport.camera(), before);
}

// Copies are made by requests that run side by side, and they are selected only when all have been
// made. The checks therefore look requests up by title and not by their order.
TEST_F(CanvasTest, DuplicatesAreMadeByTheServiceAndSelectedOnceAllAreMade)
{
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        CanvasTestView::of(canvas).selection = selection::Selection{std::vector<api::canvas::CardId>{"card-ilse", "card-vell"}};
        canvas.duplicate_selection(ccx);
        return 0;
    });
    // Two cards are selected from the start, so the count alone would end the wait too early. The
    // first id must also have changed to that of a copy.
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).selection.ids().size() == 2 && CanvasTestView::of(state()).selection.ids()[0] != "card-ilse"; }));
    auto const sent = bodies("POST", base + "/cards");
    ASSERT_EQ(sent.size(), 2u);
    // The two requests go out together, and the stand-in may take them in either order.
    auto const titled = [&](std::string_view title) {
        auto found = std::ranges::find_if(sent, [&](auto const& body) { return body["title"] == title; });
        return found == sent.end() ? json() : *found;
    };
    auto const ilse = titled("Ilse Marrow");
    auto const vell = titled("Harbour of Vell");
    EXPECT_EQ(ilse["body"], stored("card-ilse")["body"]);
    // The offset is 28 times the card's place in the selection. Ilse, the first, is moved by 28;
    // Vell, the second, by 56, from (420, 60) to (476, 116).
    EXPECT_EQ(ilse["position_x"], 148);
    EXPECT_EQ(ilse["position_y"], 108);
    EXPECT_EQ(vell["position_x"], 476);
    EXPECT_EQ(vell["position_y"], 116);
    // Copied out, since the selection it comes from is replaced below.
    auto const first_copy = CanvasTestView::of(state()).selection.ids()[0];
    EXPECT_EQ(state().loaded()->cards.back().id, CanvasTestView::of(state()).selection.ids()[1]) << "copies are drawn on top, the later above";
    EXPECT_TRUE(CanvasTestView::of(state()).history.undo().empty()) << "not an undoable step";

    // Again: the one copy of Ilse, now alone selected, is copied 28 further on.
    act([&](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        CanvasTestView::of(canvas).selection = selection::Selection{std::vector<api::canvas::CardId>{first_copy}};
        canvas.duplicate_selection(ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).selection.ids().size() == 1 && CanvasTestView::of(state()).selection.ids()[0] != first_copy; }));
    // The first copy stands at 148. Selected alone it is first in its selection again, so the next
    // one is at 148 + 28 = 176.
    EXPECT_EQ(bodies("POST", base + "/cards").back()["position_x"], 176);
}

// Two of three requests fail, one by a refusal and one by a dropped connection. The copy that was
// made is kept, but the selection stays on the originals, as not all were made.
TEST_F(CanvasTest, DuplicatesThatFailLeaveTheSelectionAndRaiseTheBanner)
{
    service->script("POST", base + "/cards", standin::Script::respond(standin::Reply::refusal(500, "boom", "Down.")));
    service->script("POST", base + "/cards", standin::Script::drop());
    auto const count = state().loaded()->cards.size();
    act([](Canvas& canvas, vorn::Window&, vorn::Context<Canvas>& ccx) {
        CanvasTestView::of(canvas).selection = selection::Selection{std::vector<api::canvas::CardId>{"card-ilse", "card-vell", "card-compact"}};
        canvas.duplicate_selection(ccx);
        return 0;
    });
    ASSERT_TRUE(run_until([&] { return settled() && CanvasTestView::of(state()).saves.failure_shows(); }));
    EXPECT_EQ(state().loaded()->cards.size(), count + 1) << "the one copy made is shown";
    // The three requests start together: which of them the scripts answer is not known.
    EXPECT_EQ(CanvasTestView::of(state()).selection.ids(), (std::vector<api::canvas::CardId>{"card-ilse", "card-vell", "card-compact"}));

    // Nothing selected: no request.
    service->clear_records();
    // The records are cleared first, so the requests of the failed attempt do not count. An empty
    // selection must end the operation before anything is sent.
    act([](Canvas& canvas, vorn::Window& window, vorn::Context<Canvas>& ccx) {
        canvas.clear_selection(window, ccx);
        canvas.duplicate_selection(ccx);
        return 0;
    });
    EXPECT_TRUE(service->requests_to("POST", base + "/cards").empty());
}

}  // namespace workspace::canvas::tests
