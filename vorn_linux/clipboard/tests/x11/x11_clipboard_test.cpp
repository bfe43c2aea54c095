// The clipboard against xclip, an X client independent of ours, on a private Xvfb: what we copy
// pastes there and what it copies pastes here, for text, metadata, images, file lists and values
// large enough to go by INCR.

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "vorn/clipboard/clipboard_format.h"
#include "vorn_linux/clipboard/x11_clipboard.h"
#include "vorn_linux/desktop_files/process.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;
using testing::PrivateXServer;
using Bytes = std::vector<std::uint8_t>;

// A 1x1 PNG, as a file manager or a browser would put one on the clipboard.
Bytes const tiny_png{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
                     0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
                     0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                     0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
                     0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

std::string large_text()
{
    std::string text;
    while (text.size() < 3 * 1024 * 1024) {
        text += "A line long enough to fill the clipboard past one request, with ünïcode. ";
    }
    return text;
}

class X11ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server_.connection(), nullptr) << "Xvfb did not start";
        setenv("DISPLAY", server_.display().c_str(), 1);
        clipboard_ = X11Clipboard::connect(server_.display());
        ASSERT_NE(clipboard_, nullptr);
    }

    // What xclip pastes for `target`, while our side serves its requests.
    std::string paste_with_xclip(std::string const& target)
    {
        auto pasted = std::async(std::launch::async, [target] {
            return run_program({"xclip", "-selection", "clipboard", "-o", "-t", target});
        });
        while (pasted.wait_for(5ms) != std::future_status::ready) {
            clipboard_->dispatch();
        }
        auto result = pasted.get();
        EXPECT_TRUE(result) << "xclip did not run";
        return result ? result->output : std::string();
    }

    // Copies `bytes` as `target` with xclip and reads the clipboard here once xclip owns it.
    std::optional<vorn::ClipboardItem> copy_with_xclip(std::string const& target, std::string_view bytes)
    {
        std::string const file = ::testing::TempDir() + "/xclip_input";
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        // Something of ours first, so that reading xclip's copy is not mistaken for reading nothing.
        clipboard_->write(vorn::ClipboardItem{{vorn::ClipboardString{"before", std::nullopt}}});
        auto pid = spawn_program({"xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i", file});
        EXPECT_TRUE(pid);
        if (!pid) {
            return std::nullopt;
        }
        std::optional<vorn::ClipboardItem> read;
        auto const deadline = std::chrono::steady_clock::now() + 10s;
        do {
            std::this_thread::sleep_for(20ms);
            read = clipboard_->read();
        } while (read == vorn::ClipboardItem{{vorn::ClipboardString{"before", std::nullopt}}} &&
                 std::chrono::steady_clock::now() < deadline);
        kill(*pid, SIGTERM);
        (void)wait_program(*pid);
        return read;
    }

    PrivateXServer server_;
    std::unique_ptr<X11Clipboard> clipboard_;
};

std::string text_of(Bytes const& bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST_F(X11ClipboardTest, WhatWeCopyPastesInXclip)
{
    clipboard_->write(vorn::ClipboardItem{{vorn::ClipboardString{"plain wörds", std::nullopt}}});
    EXPECT_EQ(paste_with_xclip("UTF8_STRING"), "plain wörds");

    vorn::ClipboardString const with_metadata{"sliced", R"({"blocks":[1]})"};
    clipboard_->write(vorn::ClipboardItem{{with_metadata}});
    EXPECT_EQ(paste_with_xclip("UTF8_STRING"), "sliced");
    EXPECT_EQ(paste_with_xclip("ardo-metadata"), R"({"blocks":[1]})");
    auto const hash = vorn::clipboard_text_hash("sliced");
    EXPECT_EQ(paste_with_xclip("ardo-text-hash"), std::string(hash.begin(), hash.end()));
    auto const targets = paste_with_xclip("TARGETS");
    for (char const* target : {"UTF8_STRING", "ardo-text-hash", "ardo-metadata", "TARGETS"}) {
        EXPECT_NE(targets.find(target), std::string::npos) << target << " missing from " << targets;
    }

    clipboard_->write(vorn::ClipboardItem{{vorn::Image{vorn::ImageFormat::Png, tiny_png}}});
    EXPECT_EQ(paste_with_xclip("image/png"), text_of(tiny_png));

    // A lone file list replaces the text before it, for file managers and for text fields.
    clipboard_->write(vorn::ClipboardItem{{vorn::ExternalPaths{{"/tmp/a file", "/tmp/b"}}}});
    EXPECT_EQ(paste_with_xclip("text/uri-list"), "file:///tmp/a%20file\r\nfile:///tmp/b\r\n");
    EXPECT_EQ(paste_with_xclip("UTF8_STRING"), "/tmp/a file\n/tmp/b");

    // Two images leave the first on the clipboard rather than an empty text.
    clipboard_->write(vorn::ClipboardItem{
        {vorn::Image{vorn::ImageFormat::Png, tiny_png}, vorn::Image{vorn::ImageFormat::Gif, {'G', 'I', 'F'}}}});
    EXPECT_EQ(paste_with_xclip("image/png"), text_of(tiny_png));

    auto const large = large_text();
    ASSERT_GT(large.size(), clipboard_->incr_threshold());
    clipboard_->write(vorn::ClipboardItem{{vorn::ClipboardString{large, std::nullopt}}});
    EXPECT_EQ(paste_with_xclip("UTF8_STRING"), large);
}

TEST_F(X11ClipboardTest, WhatXclipCopiesPastesHere)
{
    EXPECT_EQ(copy_with_xclip("UTF8_STRING", "from elsewhere"),
              (vorn::ClipboardItem{{vorn::ClipboardString{"from elsewhere", std::nullopt}}}));
    EXPECT_EQ(copy_with_xclip("image/png", text_of(tiny_png)),
              (vorn::ClipboardItem{{vorn::Image{vorn::ImageFormat::Png, tiny_png}}}));
    EXPECT_EQ(copy_with_xclip("text/uri-list", "file:///home/me/notes%20one.md\r\nfile:///tmp/x\r\n"),
              (vorn::ClipboardItem{{vorn::ExternalPaths{{"/home/me/notes one.md", "/tmp/x"}}}}));

    auto const large = large_text();
    EXPECT_EQ(copy_with_xclip("UTF8_STRING", large),
              (vorn::ClipboardItem{{vorn::ClipboardString{large, std::nullopt}}}));
}

TEST_F(X11ClipboardTest, OurCopyReadsBackAndAnotherCopyTakesItsPlace)
{
    vorn::ClipboardItem const copied{{vorn::ClipboardString{"ours", "meta"}}};
    clipboard_->write(copied);
    EXPECT_EQ(clipboard_->read(), copied);

    // A second client of ours stands for another program: it reads our copy over the wire,
    // metadata included, and once it copies, our side reads its text and drops our metadata.
    auto other = X11Clipboard::connect(server_.display());
    ASSERT_NE(other, nullptr);
    auto read_by_other = std::async(std::launch::async, [&] { return other->read(); });
    while (read_by_other.wait_for(5ms) != std::future_status::ready) {
        clipboard_->dispatch();
    }
    EXPECT_EQ(read_by_other.get(), copied);

    other->write(vorn::ClipboardItem{{vorn::ClipboardString{"theirs", std::nullopt}}});
    auto read_here = std::async(std::launch::async, [&] { return clipboard_->read(); });
    while (read_here.wait_for(5ms) != std::future_status::ready) {
        other->dispatch();
    }
    EXPECT_EQ(read_here.get(), (vorn::ClipboardItem{{vorn::ClipboardString{"theirs", std::nullopt}}}));

    other->write(vorn::ClipboardItem{});
    EXPECT_EQ(clipboard_->read(), std::nullopt);
}

xcb_atom_t intern(xcb_connection_t* c, std::string_view name)
{
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()), nullptr);
    xcb_atom_t atom = r->atom;
    std::free(r);
    return atom;
}

std::string property_text(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                     nullptr);
    std::string text(static_cast<char const*>(xcb_get_property_value(r)), std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return text;
}

TEST_F(X11ClipboardTest, SeveralTargetsInOneMultipleRequest)
{
    clipboard_->write(vorn::ClipboardItem{{vorn::ClipboardString{"both", "meta"}}});

    // A requestor of its own (as a terminal or editor asking for several forms at once): the
    // pairs go in a property of its window, and each answer in the property the pair names.
    xcb_connection_t* c = server_.connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_atom_t const text = intern(c, "ORLITH_TEXT"), metadata = intern(c, "ORLITH_META"),
                     image = intern(c, "ORLITH_IMAGE"), pairs_property = intern(c, "ORLITH_PAIRS");
    std::vector<xcb_atom_t> const pairs{intern(c, "UTF8_STRING"), text,  intern(c, "ardo-metadata"), metadata,
                                        intern(c, "image/png"),   image, intern(c, "MULTIPLE"),      image};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, pairs_property, intern(c, "ATOM_PAIR"), 32,
                        std::uint32_t(pairs.size()), pairs.data());
    xcb_convert_selection(c, window, intern(c, "CLIPBOARD"), intern(c, "MULTIPLE"), pairs_property, XCB_CURRENT_TIME);
    xcb_flush(c);

    xcb_selection_notify_event_t notify{};
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (notify.response_type == 0 && std::chrono::steady_clock::now() < deadline) {
        clipboard_->dispatch();
        while (auto* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                notify = *reinterpret_cast<xcb_selection_notify_event_t*>(event);
            }
            std::free(event);
        }
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(notify.response_type & 0x7f, XCB_SELECTION_NOTIFY);
    EXPECT_EQ(notify.property, pairs_property);
    EXPECT_EQ(property_text(c, window, text), "both");
    EXPECT_EQ(property_text(c, window, metadata), "meta");
    // What was not on offer, and a MULTIPLE nested in it, come back with no property.
    auto const answered = property_text(c, window, pairs_property);
    std::vector<xcb_atom_t> written(answered.size() / 4);
    std::memcpy(written.data(), answered.data(), written.size() * 4);
    auto expected = pairs;
    expected[5] = XCB_NONE;
    expected[7] = XCB_NONE;
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace vorn_linux
