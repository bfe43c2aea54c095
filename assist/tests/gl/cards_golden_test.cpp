// The Ask and Rewrite cards as they draw under a selection in the page, through the real text
// system and renderer, in the light and the dark palette.

#include <gtest/gtest.h>

#include "assist/ask/ask_card.h"
#include "assist/rewrite/card.h"
#include "assist/tests/card_fixture.h"
#include "ui/icon/assets.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace assist::cards_golden {
namespace {

using testing::CardFixture;
using vorn::px;

// The size serves twice, for the window the page is laid out in and for the image the scene is
// rendered to, so change it here and the golden images must be made anew.
constexpr int width = 860;
constexpr int height = 560;

// The square brackets mark the text that is selected when the page opens, here "circled the mast";
// the cards are started on that selection.
constexpr std::string_view page = "<h2>The Harbour</h2>"
                                  "<p>The quiet harbour kept its boats close, and the gulls [circled the mast] all morning.</p>"
                                  "<p>Nobody on the quay looked up.</p>";

struct CardsGolden : vorn_linux::testing::GlTest {
    CardsGolden() { golden_dir_ = "tests/gl/golden"; }

    std::unique_ptr<CardFixture> fixture(bool dark)
    {
        auto f = std::make_unique<CardFixture>(page, vorn::Size<vorn::Pixels>{px(width), px(height)}, dark,
                                               renderer_->sprite_atlas());
        // The card takes its place at once, so each shot shows it at rest.
        f->view.cx.update([](vorn::App& app) {
            app.reduced_motion = true;
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
        });
        return f;
    }
    vorn_linux::testing::Rendered shot(CardFixture& f)
    {
        // Two frames are drawn before the scene is taken, so what the first frame only prepares
        // for the next one is already in the picture.
        f.draw();
        f.draw();
        return f.view.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }
    // Runs an action on the card with the window at hand, which opening the follow-up field needs,
    // and then lets the queued work finish so that the next shot sees its effects.
    template <typename Card, typename F>
    void update(CardFixture& f, vorn::WeakEntity<Card> const& card, F&& action)
    {
        f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            (void)card.update(app, [&](Card& c, vorn::Context<Card>& cx) { action(c, window, cx); });
        });
        f.view.cx.run_until_parked();
    }
};

// Gives the text as a JSON string with its quotes and escapes, so callers put it into a format
// without quotes of their own; a line break in answered_text arrives as a backslash and an n.
std::string json(std::string const& text) { return nlohmann::json(text).dump(); }

vorn::WeakEntity<ask::AskCard> ask(CardFixture& f)
{
    return *f.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return ask::AskCard::start(f.view.editor, f.assistant->clone(), "What is circling, and why does it matter?", std::nullopt,
                                   window, app);
    });
}

// Plays the service's side of a finished answer: the whole message first, then the end of the run,
// both under the id of the latest chat request. A card must have asked before this is called.
void answer(CardFixture& f, std::string const& text)
{
    std::string const id = f.last_operation("chat_request");
    f.feed("assistant_message_completed", id, fmt::format(R"(,"text":{})", json(text)));
    f.feed("run_completed", id, R"(,"success":true)");
}

// The link has to stay the last underlined text here, since the test takes the last underline in
// the scene for the link.
constexpr char const* answered_text =
    "**Gulls, three of them.** They circle because the boats are in:\n\n"
    "1. The catch is landed at dawn.\n"
    "2. The *mast* is the highest perch on the quay.\n\n"
    "See the [harbour guide](https://example.com/harbour) for more.";

TEST_F(CardsGolden, TheAskCard)
{
    for (bool dark : {false, true}) {
        std::string const suffix = dark ? "_dark" : "_light";
        {
            auto f = fixture(dark);
            ask(*f);
            expect_golden("ask_thinking" + suffix, shot(*f), 6);
        }
        {
            auto f = fixture(dark);
            auto card = ask(*f);
            answer(*f, answered_text);
            // The underlines are read from the drawn scene, so the answer needs a frame before
            // they can be looked up.
            f->draw();
            // The pointer over the link, found by its underline.
            auto const& underlines = f->view.scene().underlines();
            ASSERT_FALSE(underlines.empty());
            auto const& link = underlines.back().bounds;
            // Half way along the underline and 4 pixels above it, which is on the link's letters:
            // an underline at x 100, y 300 and 80 wide gives the point 140, 296.
            vorn::Point<vorn::Pixels> const over{px(link.origin.x.value + link.size.width.value / 2.0f),
                                                 px(link.origin.y.value - 4.0f)};
            f->view.input(vorn::PlatformInput(vorn::MouseMoveEvent{over, std::nullopt, {}}));
            expect_golden("ask_answer" + suffix, shot(*f), 6);

            update(*f, card, [](ask::AskCard& c, vorn::Window&, auto& cx) { c.toggle_collapsed(cx); });
            expect_golden("ask_collapsed" + suffix, shot(*f), 6);
            update(*f, card, [](ask::AskCard& c, vorn::Window& window, auto& cx) {
                // The shot before left the card collapsed, so this toggle opens it again before
                // the follow-up field is opened and filled.
                c.toggle_collapsed(cx);
                c.follow_up().update(cx, [&](result_card::FollowUp& follow, vorn::Context<result_card::FollowUp>& cx) {
                    follow.open_field(window, cx);
                    follow.field().update(cx, [](ui::text_field::TextField& field, auto& cx) {
                        field.set_text("And the boats?", cx);
                    });
                });
            });
            expect_golden("ask_follow_up" + suffix, shot(*f), 6);
        }
        {
            auto f = fixture(dark);
            ask(*f);
            // A piece of the answer arrives before the failure, so the shot is of a run that broke
            // off midway, not of one refused at the start.
            f->feed("assistant_delta", f->last_operation("chat_request"), R"(,"content":"Gulls")");
            f->feed("run_failed", f->last_operation("chat_request"),
                    R"(,"code":"quota","message":"You have used today's answers.","user_facing":true)");
            expect_golden("ask_failed" + suffix, shot(*f), 6);
        }
    }
}

vorn::WeakEntity<rewrite::card::RewriteCard> rewrite_card(CardFixture& f)
{
    return *f.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return rewrite::card::RewriteCard::start(f.view.editor, f.assistant->clone(),
                                                 rewrite::card::asks::Preset{rewrite::Rewrite::SharpenProse, std::nullopt},
                                                 std::nullopt, window, app);
    });
}

// The warnings are a ready piece of JSON with its own leading comma, or nothing. Number 2 with
// "circled the tall mast" and no warnings gives ,"version":2,"final_text":"circled the tall mast".
void version(CardFixture& f, int number, std::string const& text, std::string_view warnings = "")
{
    f.feed("version_final", f.last_operation("rewrite_request"),
           fmt::format(R"(,"version":{},"final_text":{}{})", number, json(text), warnings));
}

void end(CardFixture& f)
{
    f.feed("stream_end", f.last_operation("rewrite_request"), R"(,"successful_versions":1,"requested_versions":1)");
}

TEST_F(CardsGolden, TheRewriteCard)
{
    for (bool dark : {false, true}) {
        std::string const suffix = dark ? "_dark" : "_light";
        {
            auto f = fixture(dark);
            rewrite_card(*f);
            expect_golden("rewrite_rewriting" + suffix, shot(*f), 6);
        }
        {
            auto f = fixture(dark);
            auto card = rewrite_card(*f);
            version(*f, 1, "wheeled above the mast", R"(,"warnings":["Kept close to the original.","One verb changed."])");
            end(*f);
            expect_golden("rewrite_marked" + suffix, shot(*f), 6);
            // The version numbers that follow go on from the first stream's 1, and the helpers
            // look up the latest rewrite request again at each call.
            update(*f, card, [](rewrite::card::RewriteCard& c, vorn::Window&, auto& cx) { c.add_versions(cx); });
            version(*f, 2, "circled the tall mast");
            version(*f, 3, "wheeled, crying, round the mast");
            end(*f);
            expect_golden("rewrite_three_versions" + suffix, shot(*f), 6);
        }
        {
            auto f = fixture(dark);
            rewrite_card(*f);
            f->feed("error", f->last_operation("rewrite_request"), R"(,"code":"busy","message":"Orlith is busy. Try again in a moment.")");
            expect_golden("rewrite_problem" + suffix, shot(*f), 6);
        }
    }
}

}  // namespace
}  // namespace assist::cards_golden
