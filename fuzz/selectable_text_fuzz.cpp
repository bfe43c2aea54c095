// Read-only selectable texts as an answer from the service shows them: random texts with random
// link ranges (reversed, past the end, inside a character), selected by random presses, drags and
// shift-presses of one to three clicks, copied, and their links followed. Nothing may stop the
// program, and what is copied is valid UTF-8 made only of the texts' own characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/input_reader.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "util/utf8.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/platform/platform.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/window/window.h"

namespace {

using vorn::px;

using fuzz::Reader;

// Builds one to four short texts with up to two links each, draws them as one selectable column in
// a test window, then spends the rest of the input on mouse events and copies, with a new frame
// after each. The sheet is filled before the screen entity is made and shared by pointer, so every
// render reads the same texts and ranges. Events go in through the platform window, which the test
// keeps a handle to, and copied text comes back through the app's clipboard.
struct Sheet {
    std::vector<std::string> texts;
    // Runs parallel to texts: render reads links[i] for texts[i], so the two vectors must have the
    // same length.
    std::vector<std::vector<vorn::TextRange>> links;
};

struct Screen {
    std::shared_ptr<Sheet> sheet;
    vorn::AnyElement render(vorn::Window&, vorn::Context<Screen>&)
    {
        vorn::Div column = vorn::div().flex().flex_col().w(px(300)).font_family(util::SharedString("Sans")).text_size(px(10));
        for (std::size_t i = 0; i < sheet->texts.size(); ++i) {
            std::vector<vorn::Highlight> underlined;
            // The ranges are passed on as generated, neither sorted nor clamped, so the highlights
            // and the links below both have to cope with the same bad ones.
            for (vorn::TextRange const& r : sheet->links[i]) {
                vorn::HighlightStyle style;
                style.underline = vorn::UnderlineStyle{};
                underlined.emplace_back(r, style);
            }
            vorn::StyledText text = vorn::StyledText(util::SharedString(sheet->texts[i])).with_highlights_checked(std::move(underlined));
            // The index serves as the element id, which keeps the ids of the texts distinct within
            // the column.
            ui::selectable::text::Links links{sheet->links[i], vorn::ElementId(static_cast<std::uint64_t>(i)), nullptr, nullptr};
            // The top margin cycles through 0, 10 and 20 pixels, so with four texts the second and
            // third have a gap above them and the fourth touches the third.
            column = std::move(column).child(vorn::div().mt(px(static_cast<float>(i % 3) * 10.0f)).child(
                ui::selectable::text::SelectableText(std::move(text), std::move(links))));
        }
        return vorn::into_any_element(ui::selectable::region::Selectable(vorn::ElementId("answer"), vorn::into_any_element(std::move(column))));
    }
};

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size)
{
    Reader in{std::string_view(reinterpret_cast<char const*>(bytes), size)};
    auto sheet = std::make_shared<Sheet>();
    std::size_t const count = 1 + in.number() % 4;
    for (std::size_t i = 0; i < count; ++i) {
        // The cut can fall inside a character, and the bytes may not be text at all; the lossy
        // conversion makes valid UTF-8 of them, which the check on the copied text relies on.
        sheet->texts.push_back(util::utf8::lossy(in.take(in.number() % 48)));
        std::vector<vorn::TextRange> links;
        for (std::size_t k = in.number() % 3; k > 0; --k) {
            links.push_back({in.number(), in.number()});
        }
        sheet->links.push_back(std::move(links));
    }

    vorn::TestAppContext cx{std::make_shared<vorn::testing::FakeTextPlatform>()};
    auto platform = std::make_shared<vorn::TestPlatformWindow>();
    platform->size = {px(320), px(240)};
    vorn::Font const sans{util::SharedString("Sans"), {}, std::nullopt, vorn::font_weight_normal, vorn::FontStyle::Normal};
    cx.update([&](vorn::App& app) {
        app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{sans, sans, sans}});
        ui::init(app);
    });
    vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
        return vorn::add_test_window(app, platform);
    });
    auto screen = cx.new_entity<Screen>([&](vorn::Context<Screen>&) { return Screen{sheet}; });
    cx.platform().set_active_window(handle);
    auto draw = [&] {
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [](vorn::Window& window, vorn::App& app) {
                window.draw_and_present(app);
            });
        });
    };
    cx.update([&](vorn::App& app) {
        (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(screen)); });
    });
    // Draws a first frame, so that even the first event meets a window that has shown its texts.
    draw();

    // All texts joined, used below only to look up single characters, so the order and the seams
    // between texts don't matter.
    std::string all;
    for (std::string const& t : sheet->texts) {
        all += t;
    }
    while (!in.data.empty()) {
        // The factor gives positions between whole pixels too: 5 becomes 6.5.
        vorn::Point<vorn::Pixels> const at{px(static_cast<float>(in.number()) * 1.3f), px(static_cast<float>(in.number()))};
        std::uint64_t const clicks = 1 + in.number() % 3;
        vorn::Modifiers modifiers;
        modifiers.shift = (in.number() & 1) != 0;
        switch (in.number() % 4) {
        case 0:
            // Brings the pointer to the spot with no button held before pressing there, as a real
            // mouse would.
            platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
            platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, modifiers, clicks, false});
            break;
        // Nothing requires a press before this drag or the release below, so stray ones are tried
        // as well.
        case 1: platform->simulate_input(vorn::MouseMoveEvent{at, vorn::MouseButton::left(), modifiers}); break;
        case 2: platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, modifiers, clicks}); break;
        default: {
            // Empties the clipboard first; otherwise a copy that writes nothing would be judged by
            // the text of an earlier one.
            cx.update([](vorn::App& app) { app.platform().write_to_clipboard(vorn::ClipboardItem{}); });
            platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("ctrl-c"), false, false});
            std::string const copied =
                cx.update([](vorn::App& app) { return app.platform().read_from_clipboard().value_or(vorn::ClipboardItem{}).text().value_or(""); });
            check(util::utf8::is_valid(copied));
            for (std::size_t i = 0; i < copied.size();) {
                // Each copied character is a character of the texts or a separator between them.
                util::utf8::DecodedChar const c = util::utf8::decode_lossy(copied, i);
                // The search is for the whole encoded character, not its bytes one by one, so a
                // character pieced together from parts of others is caught. An empty copy never
                // enters the loop and passes.
                check(c.c == '\t' || c.c == '\n' ||
                      all.find(copied.substr(i, c.len)) != std::string::npos);
                i += c.len;
            }
            break;
        }
        }
        // Draws again so that the next event meets the selection this one left.
        draw();
    }
    // Lets go of the test's own handles before the app is released, then runs the work still
    // queued, so a failure during teardown is charged to this input.
    screen = {};
    platform.reset();
    cx.release_app();
    cx.run_until_parked();
    return 0;
}
