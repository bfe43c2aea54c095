// An answer as it draws through the real text system and renderer, in the light and the dark
// palette: headings, emphasis, inline code and a link under the pointer, lists with task boxes, a
// quote, a code block, a table, a passage in its box with "Insert", and a picture fetched from the
// stand-in as the allowed image host.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "api/bridge/on_main.h"
#include "api/client.h"
#include "api/http_client.h"
#include "api/runtime.h"
#include "testing/service/image_host_area.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"
#include "workspace/chat/tests/gl/chat_sheet.h"
#include "workspace/chat/markdown/images.h"
#include "workspace/chat/markdown/view.h"

namespace workspace::chat::markdown::view {
namespace {

using vorn::px;
using vorn::rems;

// Renders whole answers in a test window and compares the images with stored goldens. The fixture
// starts a local service that holds the picture. For each image it builds a fresh application,
// window, client and picture cache, draws until a requested picture has settled, and takes the
// final rendering. A small root view owns the Markdown source and hands it to the answer element
// on each render. The service must be running before a client is built, because the client is
// given its address.
constexpr float width = 560;

// The link has to stay at the start of the first paragraph, because the test puts the pointer on
// it by a fixed position. Changing the text above it, or its size, moves the link away from that
// point.
constexpr std::string_view formatted = R"(## The harbour chapter

[Harbour notes](https://example.com/harbour) keep the **tide times** and the *lamp* that `Mara` lights each night.

- The quay at dawn
  - nets drying
    - gulls
- [x] Name the ferry
- [ ] Check the tide table

3. Arrival
4. The storm

> Keep the harbour quiet until the storm breaks.

<!-- passage:start -->
The lamp swung once in the wind, and Mara counted the boats coming home.

She did not count the last one.
<!-- passage:end -->

```
tide: 06:14 high
```

| Boat | Skipper |
|---|---|
| Gull | Aren |
| Tern | ~~Mara~~ Ilse |
)";

// The window's root view. It keeps the source and the cache between frames, while the Markdown
// element is built anew in each render and moved into the tree.
struct AnswerSheet {
    std::string source;
    std::optional<vorn::Entity<images::AnswerImages>> images;

    vorn::AnyElement render(vorn::Window&, vorn::Context<AnswerSheet>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
        Markdown markdown{vorn::ElementId("chat-markdown"), util::SharedString(source)};
        // Inserting does nothing here, since only the drawn box and its label are compared.
        markdown.on_insert = std::make_shared<std::function<void(std::string const&, vorn::Window&, vorn::App&)>>(
            [](std::string const&, vorn::Window&, vorn::App&) {});
        markdown.images = images;
        return vorn::into_any_element(vorn::div().size_full().p(rems(1.0f)).bg(palette.surface).child(std::move(markdown)));
    }
};

class AnswerGolden : public vorn_linux::testing::GlTest {
protected:
    AnswerGolden() { golden_dir_ = "chat/markdown/tests/gl/golden"; }

    void SetUp() override
    {
        GlTest::SetUp();
        service = standin::Service::start();
        // The path is relative, so the test must run from the directory that contains "chat". A
        // file that cannot be opened reads as an empty string, which the assertion below turns
        // into a clear failure.
        std::ifstream file("chat/markdown/tests/gl/harbour.png", std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        // Held to the end of SetUp, so the service's shared state is changed under its lock.
        auto lock = service->lock();
        service->area<standin::ImageHostArea>().images["harbour.png"] = std::move(bytes);
    }
    void TearDown() override
    {
        service.reset();
        GlTest::TearDown();
    }

    // Draws `source` once and returns the image. `picture` is the address to wait for and must
    // equal the one written in the source, because the cache is searched by that string; without
    // it there is nothing to wait for.
    vorn_linux::testing::Rendered answer(std::string source, bool dark, float height, std::optional<vorn::Point<vorn::Pixels>> pointer,
                                         std::optional<std::string> picture = std::nullopt)
    {
        // Declared before the window and the client, so it is destroyed after them.
        api::IoRuntime runtime = api::IoRuntime::start(1);
        vorn_linux::testing::Sheet window(
            *renderer_, {px(width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf", [&](vorn::App& app) {
                workspace::chat::testing::use_chat_theme(app, dark);
                app.set_global(api::GlobalRuntime{runtime});
                // The service is reached at this address; if it were not in the list, the cache
                // would refuse the picture and the wait below would end with a failed entry.
                app.set_global(images::AllowedHosts{{"127.0.0.1"}});
                ui::init(app);
            });
        vorn::TestAppContext& cx = window.cx;
        auto http = api::http_client_builder().value().build(runtime).value();
        auto client = api::Client::create(http, *api::Url::parse(service->https_base())).value();
        auto cache = cx.new_entity<images::AnswerImages>([&](vorn::Context<images::AnswerImages>&) { return images::AnswerImages(client); });
        auto view = cx.new_entity<AnswerSheet>([&](vorn::Context<AnswerSheet>&) { return AnswerSheet{std::move(source), cache}; });
        // Marks the sheet for redrawing when the cache notifies. The subscription is kept in a
        // local so that it lasts through the drawing below.
        auto const subscription = cx.update([&](vorn::App& app) {
            return app.observe(cache, [view](vorn::Entity<images::AnswerImages> const&, vorn::App& app) {
                view.update(app, [](AnswerSheet&, vorn::Context<AnswerSheet>& c) { c.notify(); });
                return true;
            });
        });
        window.show(vorn::AnyView(view));
        auto draw = [&] {
            cx.update_entity(view, [](AnswerSheet&, vorn::Context<AnswerSheet>& c) { c.notify(); });
            window.present();
        };
        // A frame comes before the pointer moves, so that the link has been laid out and can be
        // found under it.
        draw();
        if (pointer) {
            window.platform->simulate_input(vorn::MouseMoveEvent{*pointer, std::nullopt, {}});
        }
        // The picture is asked for after the first frame, fetched on the I/O runtime and decoded
        // when it is first drawn.
        auto settled = [&] {
            // True at once when no picture is awaited. An address the cache does not know yet
            // counts as unsettled, since the request follows the first frame; a failed fetch
            // counts as settled, and the golden comparison then shows the gap.
            return !picture || cx.read_entity(cache, [&](images::AnswerImages const& c, vorn::App&) {
                auto const* entry = c.find(*picture);
                return entry && !entry->loading();
            });
        };
        // Bounded, so a fetch that never ends fails the test instead of hanging it: 500 turns of 5
        // ms are at least 2.5 seconds of waiting.
        for (int turn = 0; turn < 500 && !settled(); ++turn) {
            draw();
            cx.run_until_parked();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // EXPECT is needed here, because googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(settled());
        // A loaded entry still has to be decoded, and that starts only when it is drawn, so
        // further frames follow before the image is taken.
        for (int frame = 0; frame < 3; ++frame) {
            draw();
            cx.run_until_parked();
        }
        auto image = window.render(*this);
        view = {};
        cache = {};
        return image;
    }

    std::unique_ptr<standin::Service> service;
};

TEST_F(AnswerGolden, AFormattedAnswerWithAPassageAndAHoveredLink)
{
    // The pointer over "Harbour notes", the first words of the first paragraph.
    vorn::Point<vorn::Pixels> const over_link{px(40), px(62)};
    // Source, size and pointer are the same for both images; only the palette changes.
    expect_golden("answer_formatted_light", answer(std::string(formatted), false, 900, over_link), 6);
    expect_golden("answer_formatted_dark", answer(std::string(formatted), true, 900, over_link), 6);
}

TEST_F(AnswerGolden, AnAnswerPicture)
{
    // The same string goes into the Markdown and into the wait, so the lookup matches the address
    // the answer asks for.
    std::string const url = service->https_origin() + "/images/harbour.png";
    std::string const source = "The harbour at dusk:\n\n![harbour](" + url + ")";
    expect_golden("answer_picture_light", answer(source, false, 200, std::nullopt, url), 6);
    expect_golden("answer_picture_dark", answer(source, true, 200, std::nullopt, url), 6);
}

}  // namespace
}  // namespace workspace::chat::markdown::view
