// The companion's marks on the page as they draw, in the light and the dark palette: a check scan
// mid-pulse beside fresh ink just written and fresh ink mid-fade; a live draft mid-typing with its
// head; and inline proposals of each kind, plain and emphasised, with the proposer's tools.

#include <gtest/gtest.h>

#include "editor/tests/view_fixture.h"
#include "ui/button.h"
#include "ui/context_menu.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace editor {
namespace {

using namespace std::chrono_literals;
using testing::ViewFixture;
using vorn::px;

// The window and the rendered image share this size, so the whole window is in the shot.
constexpr int width = 640;
constexpr int height = 300;

// The ranges in the tests are document positions in this text. The first paragraph's text starts
// at 1, the second's at 67 and the third's at 127, so a change of wording moves what they cover.
constexpr char const* page =
    "<p>The keeper climbed the stair as the light failed over the water.</p>"
    "<p>Below him the harbour slept, its boats turned to the tide.</p>"
    "<p>He trimmed the wick and waited for the ship.</p>";

// What a proposer shows beside its proposal: accept and dismiss, on a popup surface.
proposal::ActionsRenderer proposal_tools()
{
    // The function captures nothing and builds both buttons anew on each call, because rendering a
    // button consumes it.
    return std::make_shared<std::function<vorn::AnyElement(caret_tools::CaretSpot, vorn::Window&, vorn::App&)>>(
        [](caret_tools::CaretSpot, vorn::Window& window, vorn::App& app) {
            ui::button::Button accept("accept", "Accept");
            accept.variant = ui::button::ButtonVariant::Primary;
            accept.size = ui::ControlSize::Small;
            ui::button::Button dismiss("dismiss", "Dismiss");
            dismiss.size = ui::ControlSize::Small;
            return vorn::into_any_element(ui::context_menu::menu_surface(app)
                                              .flex()
                                              .flex_row()
                                              .gap(px(4))
                                              .child(std::move(accept).render(window, app))
                                              .child(std::move(dismiss).render(window, app)));
        });
}

struct CompanionGolden : vorn_linux::testing::GlTest {
    CompanionGolden() { golden_dir_ = "tests/gl/golden"; }

    // Draws first, so that the scene taken from the window shows the state the test has just set,
    // then renders it with the fixture's own renderer.
    vorn_linux::testing::Rendered shot(ViewFixture& f)
    {
        f.draw();
        return f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }
    char const* themed(bool dark, char const* light_name, char const* dark_name) { return dark ? dark_name : light_name; }
};

TEST_F(CompanionGolden, ScanPulsingOverFreshInk)
{
    // Each palette gets a fixture of its own, so no ink, scan or clock time carries over from the
    // light shot to the dark one.
    for (bool dark : {false, true}) {
        // The window draws with the renderer's own sprite atlas, so the sprites its scene refers
        // to are there when that scene is rendered.
        ViewFixture f(page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
        // Ink written 8.6 s before the shot is half way through its fade; the newer ink is at its start.
        f.update([](Editor& e, vorn::Context<Editor>& cx) { e.mark_fresh_ink({{68, 87}}, cx); });
        f.cx.advance_clock(8150ms);
        f.update([](Editor& e, vorn::Context<Editor>& cx) {
            // Runs from the last word of the second paragraph into the third, so this ink is drawn
            // across a paragraph boundary.
            e.mark_fresh_ink({{120, 141}}, cx);
            // The first two ranges are "keeper" and "the stair"; all three lie in the first
            // paragraph, apart from the ink.
            e.start_scan({{5, 11}, {20, 29}, {43, 52}}, cx);
        });
        // Takes the first ink from 8150 to 8600 ms old, and puts the scan 450 ms into its pulse.
        // Both need this step after the scan starts; without it the pulse would be caught at its
        // first moment.
        f.cx.advance_clock(450ms);
        expect_golden(themed(dark, "companion_scan_light", "companion_scan_dark"), shot(f), 6);
    }
}

TEST_F(CompanionGolden, LiveDraftMidTyping)
{
    for (bool dark : {false, true}) {
        ViewFixture f(page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
        f.update([](Editor& e, vorn::Context<Editor>& cx) {
            e.show_draft("d", 0, "The light came back as the ship rounded the point, and the keeper breathed.",
                         agent::draft::PlaceRequest::at(agent::write::Placement::End), cx);
        });
        // The draft types itself out over time, so the clock moves a little for some of the text
        // to show, but not enough for all of it.
        f.cx.advance_clock(150ms);
        expect_golden(themed(dark, "companion_draft_light", "companion_draft_dark"), shot(f), 6);
    }
}

TEST_F(CompanionGolden, ProposalsOfEachKind)
{
    // Two palettes, three kinds and two emphases make twelve images, each from a fresh page.
    for (bool dark : {false, true}) {
        for (std::uint8_t kind : {proposal::Proposal::Insert, proposal::Proposal::Replace, proposal::Proposal::Paragraphs}) {
            for (bool emphasized : {false, true}) {
                ViewFixture f(page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
                f.update([&](Editor& e, vorn::Context<Editor>& cx) {
                    proposal::Proposal p;
                    p.kind = kind;
                    p.text = kind == proposal::Proposal::Paragraphs ? "A new paragraph the companion offers."
                                                                     : " and the gulls";
                    // Only a replacement covers text, from 90 to 97; the other kinds have both
                    // ends at 121, an empty range.
                    p.from = kind == proposal::Proposal::Replace ? 90 : 121;
                    p.to = kind == proposal::Proposal::Replace ? 97 : 121;
                    p.acceptable = true;
                    p.fresh_ink = kind != proposal::Proposal::Replace;
                    p.emphasized = emphasized;
                    p.actions = proposal_tools();
                    e.show_proposal(p, cx);
                });
                f.focus();
                // The kind is a std::uint8_t, which fmt writes as a number, so the image names
                // depend on the values of the kind constants. Changing those values would look for
                // other images.
                std::string const name = fmt::format("companion_proposal_{}{}_{}", kind, emphasized ? "_emphasized" : "",
                                                     dark ? "dark" : "light");
                expect_golden(name, shot(f), 6);
            }
        }
    }
}

}  // namespace
}  // namespace editor
