// The checks' panel beside the page and an issue's card, as they draw in the light and the dark
// palette: the panel before any run, while one runs, with a problem and with the score; the card
// of an inline fix, of a removal, of advice with its explanation, of a rewrite with its vote and
// of a failed rewrite.

#include <gtest/gtest.h>

#include "assist/tests/checks_fixture.h"
#include "ui/icon/assets.h"
#include "vorn/element/view.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace assist::checks {
namespace {

using namespace testing;
using vorn::px;

constexpr int width = 900;
constexpr int height = 520;

struct ChecksGolden : vorn_linux::testing::GlTest {
    ChecksGolden() { golden_dir_ = "tests/gl/golden"; }

    // The page with the checks in its corner, as the writing view dresses it.
    static void dress(Fixture& f)
    {
        // The toolbar's icon is read from the application's assets, as in the application.
        f.cx.update([](vorn::App& app) { app.set_asset_source(std::make_shared<ui::icon::Assets>()); });
        f.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            e.set_corner(vorn::AnyView(*f.checks));
            cx.notify();
        });
        f.act([](Checks& c, auto& cx) { c.set_open(true, cx); return 0; });
    }

    vorn_linux::testing::Rendered shot(Fixture& f)
    {
        // The card enters over its first frames; the shot is of it at rest.
        f.draw();
        f.cx.advance_clock(std::chrono::milliseconds(300));
        f.draw();
        return f.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }
};

TEST_F(ChecksGolden, ThePanelNotRunRunningWithAProblemAndWithItsScore)
{
    for (bool dark : {false, true}) {
        auto const palette = dark ? "dark" : "light";
        {
            Fixture f(run_page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
            dress(f);
            expect_golden(fmt::format("checks_panel_not_run_{}", palette), shot(f), 6);
            f.run({Check::CriticalMistakes});
            expect_golden(fmt::format("checks_panel_running_{}", palette), shot(f), 6);
            f.event(std::unexpected(RealtimeError(RealtimeError::Kind::Unreachable)));
            expect_golden(fmt::format("checks_panel_notice_{}", palette), shot(f), 6);
        }
        Fixture f(run_page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
        dress(f);
        for (auto const check : catalog::all) {
            f.run({check});
            std::vector<CheckIssue> found;
            if (check == Check::CriticalMistakes) {
                found.push_back(misspelling());
            }
            f.event(completed({std::string(check.wire())}, found));
        }
        f.cx.advance_clock(std::chrono::seconds(2));
        expect_golden(fmt::format("checks_panel_score_{}", palette), shot(f), 6);
    }
}

TEST_F(ChecksGolden, TheCardOfEachKindOfIssue)
{
    struct Case {
        char const* name;
        CheckIssue issue;
        std::function<void(Fixture&)> then;
    };
    auto removal = misspelling("removal");
    removal.replacement_text = "";
    removal.message = "This word adds nothing.";
    auto advice = sentence_advice();
    advice.why_it_matters = "A long sentence asks the reader to hold too much.";
    advice.manual_guidance = "Split it where the thought turns.";
    auto const rewritten = [](Fixture& f) {
        f.act([](Checks& c, auto& cx) {
            c.rewrite(0, cx);
            c.rewritten(0, rewritten::Fixed{"Tie the knot now.", "checks_fix_1"}, cx);
            return 0;
        });
        f.cx.update_entity(f.ratings, [](ratings::ResultRatings& r, vorn::Context<ratings::ResultRatings>& cx) {
            r.read_ended("checks_fix_1", ratings::read::Found{{"checks_fix_1", 1, ratings::Vote::Positive, 0}}, cx);
        });
    };
    auto const failed = [](Fixture& f) {
        f.act([](Checks& c, auto& cx) {
            c.rewrite(0, cx);
            c.rewritten(0, RealtimeError::service({"bad", "", std::nullopt}), cx);
            return 0;
        });
    };
    Case const cases[] = {
        {"inline", misspelling(), {}},
        {"removal", removal, {}},
        {"why", advice, {}},
        {"rewrite", advice, rewritten},
        {"error", advice, failed},
    };
    for (bool dark : {false, true}) {
        for (auto const& c : cases) {
            Fixture f(run_page, {px(width), px(height)}, dark, renderer_->sprite_atlas());
            dress(f);
            f.run({c.issue.check_type == "critical_mistakes" ? Check::CriticalMistakes : Check::AccuracyClarity});
            f.event(c.issue);
            f.event(completed({c.issue.check_type}, {c.issue}));
            if (c.then) {
                c.then(f);
            }
            f.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.set_open_annotation(0, cx); });
            f.cx.advance_clock(std::chrono::seconds(2));
            expect_golden(fmt::format("checks_card_{}_{}", c.name, dark ? "dark" : "light"), shot(f), 6);
        }
    }
}

}  // namespace
}  // namespace assist::checks
