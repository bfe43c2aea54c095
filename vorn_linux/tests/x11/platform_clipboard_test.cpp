// The platform's clipboard operations on a private Xvfb: the event loop alone serves another
// client's paste of what we copied, and the find buffer stays apart from the clipboard.

#include <chrono>
#include <cstdlib>
#include <future>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/desktop_files/process.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using testing::PrivateXServer;

TEST(LinuxPlatformClipboard, TheLoopServesAnotherClientsPasteAndTheFindBufferStaysApart)
{
    PrivateXServer server;
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    LinuxPlatform platform;
    auto dispatcher = platform.dispatcher();

    std::string pasted_text, pasted_metadata;
    std::future<void> pasting;
    dispatcher->dispatch_after(20s, vorn::Runnable::from_fn([&] { platform.quit(); }, dispatcher->now()));
    platform.run([&] {
        platform.write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{"copied", R"({"marks":[]})"}}});
        platform.write_to_find_pasteboard(vorn::ClipboardItem{{vorn::ClipboardString{"needle", std::nullopt}}});
        // xclip pastes from a thread of the test while the main thread only runs the loop.
        pasting = std::async(std::launch::async, [&] {
            auto text = run_program({"xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
            auto metadata = run_program({"xclip", "-selection", "clipboard", "-o", "-t", "ardo-metadata"});
            dispatcher->dispatch_on_main_thread(vorn::Runnable::from_fn(
                [&, text = std::move(text), metadata = std::move(metadata)] {
                    pasted_text = text ? text->output : "";
                    pasted_metadata = metadata ? metadata->output : "";
                    platform.quit();
                },
                dispatcher->now()));
        });
    });
    pasting.wait();
    EXPECT_EQ(pasted_text, "copied");
    EXPECT_EQ(pasted_metadata, R"({"marks":[]})");
    EXPECT_EQ(platform.read_from_clipboard(), (vorn::ClipboardItem{{vorn::ClipboardString{"copied", R"({"marks":[]})"}}}));
    EXPECT_EQ(platform.read_from_find_pasteboard(), (vorn::ClipboardItem{{vorn::ClipboardString{"needle", std::nullopt}}}));
}

TEST(LinuxPlatformClipboard, WithoutAnXServerCopiesStayInTheProcess)
{
    setenv("DISPLAY", ":31997", 1);  // nobody listens there
    LinuxPlatform platform;
    platform.write_to_clipboard(vorn::ClipboardItem{{vorn::ClipboardString{"kept", std::nullopt}}});
    EXPECT_EQ(platform.read_from_clipboard(), (vorn::ClipboardItem{{vorn::ClipboardString{"kept", std::nullopt}}}));
}

}  // namespace
}  // namespace vorn_linux
