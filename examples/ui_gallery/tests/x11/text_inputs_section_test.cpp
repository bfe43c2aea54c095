// The gallery's text inputs on an X server of the test's own, driven through XTEST as the writer
// would: typing into a field and an area, Enter submitting the field, Enter and Shift-Enter in an
// area that submits, Tab and Shift-Tab between fields, copying to and pasting from xclip (an X
// client independent of ours) with one paste cut by the field's limit, and the right-click menu's
// Paste; and a Hangul syllable composed through an input method server, underlined while composing,
// committed once, its candidate window at the caret.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/ui_gallery/tests/x11/gallery_driver.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/desktop_files/process.h"
#include "ui/text_editing/line_x.h"
#include "vorn_linux/input_method/candidate_spot.h"
#include "vorn_linux/tests/x11/private_x_server.h"
#include "vorn_linux/tests/x11/xim_server.h"

namespace gallery::text_inputs_journey {
namespace {

using namespace std::chrono_literals;
using examples::testing::wait_until;
using examples::testing::XTestInput;
using ui::text_area::TextArea;
using ui::text_field::TextField;

using examples::testing::keysym::enter;
using examples::testing::keysym::control;
using examples::testing::keysym::down;

// drive fills this in while the application runs, and the test checks it after run_gallery has
// returned. The defaults are values the expectations reject, so a step that was never reached
// fails its own check.
struct Seen {
    bool laid_out = false;
    std::string typed;
    bool tab_moved = false;
    bool shift_tab_moved_back = false;
    std::vector<std::string> log;
    std::string copied;
    std::string pasted_at_limit;
    std::string message;
    std::string pasted_from_menu;
};

// Plays the whole journey in one coroutine. The steps lean on one another: the text typed first is
// what gets copied, focus is handed on from step to step, and the clipboard filled for the limited
// field is pasted again into the note.
vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, Seen& seen)
{
    // Runs `f` inside an update, with the application as a second argument so that `f` can read
    // the field and area entities too. The update can fail, hence the value_or at the callers.
    auto section = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(opened.text_inputs), app); }); };
    auto field_text = [&](auto field) {
        // The text is copied into a string because the view must not outlive the update. A failed
        // update reads as an empty text.
        return section([&](TextInputsSection const&, vorn::App& app) { return std::string(app.read_entity(field).content.text.view()); })
            .value_or("");
    };
    auto area_text = [&](auto area) {
        return section([&](TextInputsSection const&, vorn::App& app) { return std::string(app.read_entity(area).content.text.view()); })
            .value_or("");
    };
    auto focused_on = [&](auto entity) {
        // Compares the window's current focus with the entity's own handle. `focus` stays empty if
        // the window cannot be updated.
        return cx.update([&](vorn::App& app) {
                     std::optional<vorn::FocusId> focus;
                     (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& w, vorn::App&) {
                         focus = w.input()->focus();
                     });
                     return focus == app.read_entity(entity).focus_handle.id();
                 })
            .value_or(false);
    };
    auto pause = [&](std::chrono::milliseconds ms) { return cx.background_executor().timer(ms); };
    // For these characters the X keysym equals the character's code, so 'a' is looked up as 0x61.
    // The keys are tapped without a modifier, which suits the lower-case letters and spaces typed
    // here. `text` is a view read across suspensions, so its characters must outlive the await;
    // the callers pass literals.
    auto type = [&](std::string_view text) -> vorn::Task<void> {
        for (char c : text) {
            input.tap(input.keycode_of(std::uint32_t(static_cast<unsigned char>(c))));
            co_await pause(40ms);
        }
    };
    // `modifier` is a keycode but `key` is a keysym, looked up here. The modifier is released
    // before the pause, so it cannot leak into the next tap.
    auto chord = [&](std::uint8_t modifier, std::uint32_t key) -> vorn::Task<void> {
        input.key(modifier, true);
        input.tap(input.keycode_of(key));
        input.key(modifier, false);
        co_await pause(150ms);
    };
    std::uint8_t const ctrl = input.keycode_of(control);
    std::uint8_t const shift = examples::testing::shift_keycode;

    (void)cx.update([&](vorn::App& app) {
        app.update_entity(opened.gallery, [](Gallery& g, vorn::Context<Gallery>& cx) {
            // Sections count from zero: the text inputs come after the controls and the menus.
            // With reduced motion on, frames come only on a change, so the notify is what gets the
            // scroll drawn.
            g.show_section(2);
            cx.notify();
        });
    });
    // Where a field's and an area's text were last drawn, once they are in view.
    auto field_at = [&](vorn::Entity<TextField> field) -> std::optional<vorn::Point<vorn::Pixels>> {
        auto drawn = section([&](TextInputsSection const&, vorn::App& app) { return app.read_entity(field).drawn(); }).value_or(std::nullopt);
        // The window is 760 high; an origin outside 0 to 700 counts as not yet in view, which
        // keeps the caller waiting while the section scrolls in.
        if (!drawn || drawn->origin.y.value < 0.0f || drawn->origin.y.value > 700.0f) {
            return std::nullopt;
        }
        // A point inside the first line: text drawn at (100, 200) with a line height of 24 is
        // pressed at (120, 212).
        return vorn::Point<vorn::Pixels>{drawn->origin.x + vorn::px(20), drawn->origin.y + drawn->line_height / 2.0f};
    };
    auto area_at = [&](vorn::Entity<TextArea> area) -> std::optional<vorn::Point<vorn::Pixels>> {
        auto drawn = section([&](TextInputsSection const&, vorn::App& app) { return app.read_entity(area).drawn(); }).value_or(std::nullopt);
        if (!drawn || drawn->origin.y.value < 0.0f || drawn->origin.y.value > 700.0f) {
            return std::nullopt;
        }
        return vorn::Point<vorn::Pixels>{drawn->origin.x + vorn::px(20), drawn->origin.y + vorn::px(8)};
    };
    std::optional<vorn::Point<vorn::Pixels>> name_at;
    auto name = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).name; }).value();
    // The condition stores the position as it polls, so on success name_at holds the very place
    // that ended the wait.
    if (!co_await wait_until(cx, [&] { return (name_at = field_at(name)).has_value(); }, 20s)) {
        co_return;
    }
    co_await pause(300ms);
    seen.laid_out = true;
    auto limited = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).limited; }).value();
    auto message = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).message; }).value();
    auto note = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).note; }).value();

    // Typing into the field, then Enter submits it.
    input.move_to(*name_at);
    co_await pause(100ms);
    input.click(1);
    co_await pause(150ms);
    co_await type("ada lovelace");
    // Read before Enter. The copy step further down relies on the field still holding this text
    // after it was submitted.
    seen.typed = field_text(name);
    input.tap(input.keycode_of(enter));
    // The submission must be logged before the focus moves on. A timeout is not noted here; the
    // comparison of the whole log at the end shows it.
    co_await wait_until(cx, [&] { return !section([](TextInputsSection const& s, vorn::App&) { return s.log(); }).value_or(std::vector<std::string>{}).empty(); }, 2s);

    // Tab to the limited field and Shift-Tab back.
    input.tap(examples::testing::tab_keycode);
    seen.tab_moved = co_await wait_until(cx, [&] { return focused_on(limited); }, 2s);
    co_await chord(shift, examples::testing::keysym::tab);
    // The way back matters beyond this check: the Ctrl-A that follows goes to whichever field has
    // the focus.
    seen.shift_tab_moved_back = co_await wait_until(cx, [&] { return focused_on(name); }, 2s);

    // Ctrl-A, Ctrl-C: xclip pastes what was copied (run beside the loop, which serves its request).
    co_await chord(ctrl, 'a');
    co_await chord(ctrl, 'c');
    // The async policy forces a thread of its own. Under the default policy the call could be
    // deferred, and wait_for would then never report it ready.
    auto pasted = std::async(std::launch::async, [] { return vorn_linux::run_program({"xclip", "-selection", "clipboard", "-o"}); });
    (void)co_await wait_until(cx, [&] { return pasted.wait_for(0ms) == std::future_status::ready; }, 10s);
    // get() would block the loop if xclip were still running, so after a timeout `copied` is left
    // empty instead.
    if (pasted.wait_for(0ms) == std::future_status::ready) {
        auto result = pasted.get();
        seen.copied = result ? result->output : std::string("<xclip failed>");
    }

    // xclip copies fourteen characters; pasted into the ten-character field only ten arrive.
    std::string const file = ::testing::TempDir() + "/gallery_xclip_input";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // xclip opens it.
    std::ofstream(file) << "0123456789abcd";
    // With -quiet xclip stays in the foreground, so the process started here is the one that
    // serves the clipboard and the one to kill at the end.
    auto copier = vorn_linux::spawn_program({"xclip", "-quiet", "-selection", "clipboard", "-i", file});
    // Nothing reports when xclip has taken the clipboard over. Pasting too early would bring back
    // "ada lovelace", which the application itself still offers.
    co_await pause(500ms);
    input.tap(examples::testing::tab_keycode);
    (void)co_await wait_until(cx, [&] { return focused_on(limited); }, 2s);
    co_await chord(ctrl, 'v');
    (void)co_await wait_until(cx, [&] { return !field_text(limited).empty(); }, 3s);
    // The paste arrives some time after the keys, hence the wait for any text. Of "0123456789abcd"
    // the field keeps "0123456789" and drops "abcd".
    seen.pasted_at_limit = field_text(limited);

    // The area that submits: Shift-Enter starts a line, Enter sends.
    if (auto at = area_at(message)) {
        input.move_to(*at);
        co_await pause(100ms);
        input.click(1);
        co_await pause(150ms);
        co_await type("hi");
        co_await chord(shift, enter);
        co_await type("yo");
        // Read before Enter, so that the value does not depend on what sending does to the area.
        seen.message = area_text(message);
        input.tap(input.keycode_of(enter));
        co_await pause(300ms);
    }

    // A right click on the note opens the text menu; Paste is its first row that can act.
    if (auto at = area_at(note)) {
        input.move_to(*at);
        co_await pause(100ms);
        input.click(3);
        co_await pause(300ms);
        input.tap(input.keycode_of(down));
        co_await pause(150ms);
        input.tap(input.keycode_of(enter));
        (void)co_await wait_until(cx, [&] { return !area_text(note).empty(); }, 3s);
        // The same clipboard text as before, now expected whole: all fourteen characters show that
        // the earlier cut came from the field's limit and not from the clipboard.
        seen.pasted_from_menu = area_text(note);
    }
    // Read last, so it also shows that Shift-Enter, the copy and both pastes added no entry.
    seen.log = section([](TextInputsSection const& s, vorn::App&) { return s.log(); }).value_or(std::vector<std::string>{});
    // xclip has to live until the note's paste is done. The one early return lies before it is
    // started, so no path skips this; the wait reaps the killed child.
    if (copier) {
        // The platform's loop blocks SIGTERM for its own handling, and the child inherits the mask.
        ::kill(*copier, SIGKILL);
        (void)vorn_linux::wait_program(*copier);
    }
}

TEST(GalleryTextInputs, TypingSubmittingTabbingCopyingAndPastingAsTheWriterWould)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    Seen seen;
    // The limits of the waits in drive add up to 44 s, besides the pauses, so 90 s lets a slow run
    // reach its end and fail on the step concerned.
    bool const driven = testing::run_gallery(
        server, [&](vorn::AsyncApp cx, Opened opened, XTestInput input) { return drive(std::move(cx), std::move(opened), input, seen); },
        true, 90s);
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.laid_out) << "the text inputs were never drawn";
    EXPECT_EQ(seen.typed, "ada lovelace");
    EXPECT_TRUE(seen.tab_moved);
    EXPECT_TRUE(seen.shift_tab_moved_back);
    EXPECT_EQ(seen.copied, "ada lovelace");
    EXPECT_EQ(seen.pasted_at_limit, "0123456789");
    EXPECT_EQ(seen.message, "hi\nyo");
    EXPECT_EQ(seen.log, (std::vector<std::string>{"name: ada lovelace", "message: hi\nyo"}));
    EXPECT_EQ(seen.pasted_from_menu, "0123456789abcd");
}

// What compose saw, checked after the application has quit. The two flags for after the commit
// start true because the test expects them false; a run that stops early then fails on them.
struct Composed {
    bool laid_out = false;
    std::string marked_text;
    bool underlined_while_composing = false;
    // Where the test works out the caret to be from the drawn line; `spots` holds what the input
    // method server was told.
    std::optional<vorn_linux::CandidateSpot> caret_spot;
    std::vector<vorn_linux::CandidateSpot> spots;
    std::string committed_text;
    bool marked_after_commit = true;
    bool underlined_after_commit = true;
    std::vector<std::string> commits;
    std::vector<std::string> log;
};

// Whether some row of the line under the span [left, right) is drawn across nearly all of it in a
// colour other than the field's: an underline, not glyphs, which leave gaps.
bool underlined(examples::testing::ScreenPixels const& line, int left, int right)
{
    // Adds up the differences of the three colour channels and ignores the top byte. White against
    // 0xe0e0e0 gives 3 × 31 = 93 and differs; against 0xe1e1e1 it gives 90 and does not.
    auto const differs = [](std::uint32_t a, std::uint32_t b) {
        int distance = 0;
        for (int shift : {0, 8, 16}) {
            distance += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        }
        return distance > 90;
    };
    // Rows from the middle down, since an underline lies low and strokes in the upper half of a
    // glyph are of no interest.
    for (int y = line.height / 2; y < line.height; ++y) {
        // The field's own colour, just past the composed text.
        std::uint32_t const field = line.at(std::min(right + 12, line.width - 1), y);
        int drawn = 0;
        for (int x = left + 1; x < right - 1; ++x) {
            drawn += differs(line.at(x, y), field);
        }
        // Nine tenths of the columns looked at: a span of 16 has 14 of them and needs 13 drawn.
        // Without the width check an empty span would pass, with nothing drawn and nothing
        // required.
        if (right - left > 4 && drawn * 10 >= (right - left - 2) * 9) {
            return true;
        }
    }
    return false;
}

// Composes one syllable and compares three views of it: the field's content, the pixels on the
// screen and what the server `ime` recorded. Each is reached by its own round trip, so the steps
// wait for the state they need before reading.
vorn::Task<void> compose(vorn::AsyncApp cx, Opened opened, XTestInput input, vorn_linux::testing::XimServer const& ime, Composed& seen)
{
    auto pause = [&](std::chrono::milliseconds ms) { return cx.background_executor().timer(ms); };
    auto name = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).name; }).value();
    auto field = [&](auto f) { return cx.update([&](vorn::App& app) { return f(app.read_entity(name)); }); };
    // Layout is in the window's logical pixels, while the screen and the candidate spot are in
    // device pixels; this factor converts between them.
    float const scale = cx.update([&](vorn::App& app) {
                            float s = 1.0f;
                            (void)app.update_window_id<vorn::Window>(opened.window.window_id(),
                                                                     [&](vorn::Window& w, vorn::App&) { s = w.scale_factor(); });
                            return s;
                        }).value_or(1.0f);
    (void)cx.update([&](vorn::App& app) {
        app.update_entity(opened.gallery, [](Gallery& g, vorn::Context<Gallery>& cx) {
            g.show_section(2);
            cx.notify();
        });
    });
    auto drawn = [&] { return field([](TextField const& f) { return f.drawn(); }).value_or(std::nullopt); };
    if (!co_await wait_until(cx, [&] { auto d = drawn(); return d && d->origin.y.value > 0.0f && d->origin.y.value < 700.0f; }, 20s)) {
        co_return;
    }
    co_await pause(300ms);
    seen.laid_out = true;
    auto const at = *drawn();
    input.move_to({at.origin.x + vorn::px(20), at.origin.y + at.line_height / 2.0f});
    co_await pause(100ms);
    input.click(1);
    co_await pause(200ms);

    // The two-set Korean keys of 한: the server shows ㅎ, 하, then 한 as the field's marked text.
    for (char key : {'g', 'k', 's'}) {
        input.tap(input.keycode_of(std::uint32_t(key)));
        co_await pause(60ms);
    }
    // Both conditions are needed: the text alone would also match once the syllable had been
    // committed.
    auto const composing = [&] {
        return field([](TextField const& f) { return f.content.marked_range && f.content.text.view() == "한"; }).value_or(false);
    };
    // Long limits: a sanitised build on a loaded machine can take seconds for the keys' round trips.
    if (!co_await wait_until(cx, composing, 10s)) {
        // Records how far the composition got, so the failed assertion shows it, for example "하"
        // if the last key had no effect.
        seen.marked_text = field([](TextField const& f) { return std::string(f.content.text.view()); }).value_or("");
        co_return;
    }
    seen.marked_text = "한";
    // The content changes before the frame that shows it; the pixels are read once that frame has
    // had time to appear.
    co_await pause(300ms);

    // The composed span and the caret after it, where the last frame drew them (in root pixels).
    auto const span = [&] {
        auto const d = *drawn();
        // The fallback 0 to 3 is the length of 한 in UTF-8 bytes.
        auto const marked = field([](TextField const& f) { return f.content.marked_range.value_or(ui::text_editing::content::Range{0, 3}); })
                                .value_or(ui::text_editing::content::Range{0, 3});
        // x_for_index measures from the start of the line, so the line's origin is added to get a
        // place in the window.
        vorn::Pixels const left = d.origin.x + ui::text_editing::x_for_index(*d.line.layout, marked.start);
        vorn::Pixels const right = d.origin.x + ui::text_editing::x_for_index(*d.line.layout, marked.end);
        return std::tuple{d, left, right};
    };
    // The picture starts at the span's left edge, so the span begins at column 0. The extra 40 to
    // the right supplies the bare field colour that `underlined` compares with, and the extra 4
    // below leaves room for the line. At scale 2, a span of 16 in a line of 20 reads 112 × 48
    // pixels.
    auto const line_pixels = [&](vorn::Pixels left, vorn::Pixels right, vorn::Bounds<vorn::Pixels> line) {
        return input.read_screen({{left * scale, line.origin.y * scale},
                                  {(right - left + vorn::px(40)) * scale, (line.size.height + vorn::px(4)) * scale}});
    };
    {
        // Measured once, while the text is marked, and used again after the commit, when there is
        // no marked range left to measure.
        auto const [d, left, right] = span();
        auto const pixels = line_pixels(left, right, {d.origin, {right - left, d.line_height}});
        seen.underlined_while_composing = underlined(pixels, 0, int((right - left).value * scale));
        // The caret is a box of no width at the right end of the syllable, as tall as the line.
        seen.caret_spot = vorn_linux::candidate_spot({{right, d.origin.y}, {vorn::px(0), d.line_height}}, scale);
        (void)co_await wait_until(cx, [&] { auto s = ime.spots(); return !s.empty() && s.back() == *seen.caret_spot; }, 10s);
        // Taken before Return, so that spots reported because of the commit do not replace the one
        // being checked.
        seen.spots = ime.spots();

        // Return commits the reading; the field is not submitted by it.
        input.tap(input.keycode_of(enter));
        (void)co_await wait_until(
            cx, [&] { return !ime.commits().empty() && !field([](TextField const& f) { return f.content.marked_range; }).value_or(std::nullopt); },
            10s);
        // Leaves time for the unmarked text to be drawn, and for a second commit or an unwanted
        // submission to show up if there is one.
        co_await pause(400ms);
        seen.committed_text = field([](TextField const& f) { return std::string(f.content.text.view()); }).value_or("");
        seen.marked_after_commit = field([](TextField const& f) { return f.content.marked_range.has_value(); }).value_or(true);
        // The same rectangle as before the commit, so the two readings differ only by what was
        // drawn in it.
        auto const after = line_pixels(left, right, {d.origin, {right - left, d.line_height}});
        seen.underlined_after_commit = underlined(after, 0, int((right - left).value * scale));
    }
    seen.commits = ime.commits();
    seen.log = cx.update([&](vorn::App& app) { return app.read_entity(opened.text_inputs).log(); }).value_or(std::vector<std::string>{});
}

TEST(GalleryTextInputs, AHangulSyllableComposedThroughTheInputMethodIsUnderlinedThenCommittedOnceAtTheCaret)
{
    vorn_linux::testing::PrivateXServer server("1100x820x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    // Maps the keys typed so far to the text shown for them: "g", then "gk", then "gks". It is
    // declared after the X server, so it is destroyed first, while its display still exists.
    vorn_linux::testing::XimServer ime(server.display(), {{"g", "ㅎ"}, {"gk", "하"}, {"gks", "한"}});
    ASSERT_TRUE(ime.open()) << "the test's input method server did not start";
    // The platform looks for its input method once, when it starts.
    ::setenv("XMODIFIERS", vorn_linux::testing::XimServer::modifiers, 1);
    Composed seen;
    bool const driven = testing::run_gallery(
        server, [&](vorn::AsyncApp cx, Opened opened, XTestInput input) { return compose(std::move(cx), std::move(opened), input, ime, seen); },
        true, 60s);
    ::unsetenv("XMODIFIERS");
    // Asserted only after XMODIFIERS has been unset: a failed assertion leaves the test at once
    // and would otherwise leave the variable to later tests in the process.
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.laid_out) << "the text inputs were never drawn";
    ASSERT_EQ(seen.marked_text, "한") << "the composition never reached the field as marked text";
    EXPECT_TRUE(seen.underlined_while_composing) << "the marked text is drawn underlined";
    // An assertion rather than an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.spots.empty()) << "the server was never told where the caret is";
    EXPECT_EQ(seen.spots.back(), seen.caret_spot) << "the candidate window sits under the caret after the syllable";
    EXPECT_EQ(seen.committed_text, "한");
    EXPECT_FALSE(seen.marked_after_commit);
    EXPECT_FALSE(seen.underlined_after_commit) << "the committed text is drawn as plain text";
    // Exactly one entry: a syllable committed twice would fail here even if the field showed it
    // once.
    EXPECT_EQ(seen.commits, (std::vector<std::string>{"한"}));
    EXPECT_TRUE(seen.log.empty()) << "the Return that committed did not submit the field";
}

}  // namespace
}  // namespace gallery::text_inputs_journey
