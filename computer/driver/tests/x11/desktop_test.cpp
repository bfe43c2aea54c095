// The driver on an X server of the test's own, reached the way Orlith reaches it: the client's
// driver service starts the built `cua-driver`, and every call goes through its proxy.
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <cstring>
#include <tuple>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spng.h>
#include <xcb/xcb.h>

#include "computer/apps/apps.h"
#include "computer/desktop/open_apps.h"
#include "computer/driver/display.h"
#include "testing/paths/checkout_path.h"
#include "util/base64.h"
#include "vorn_linux/tests/x11/private_x_server.h"

// Runs the built driver against a private X server and checks its tools from both ends: the answer
// that comes back through apps::Apps, and the effect seen in X events, pixels, a child's output or
// a file. DriverDesktop prepares the environment, the client and a process that painted windows
// can claim; DriverAccessibility adds a session bus and with it a tree of elements. Its tests read
// a state, take tokens from it, act, and read again until the change shows. Children inherit the
// environment, so it has to be set before they start. The last two tests use Display and the
// driver's command line directly.
extern char** environ;

namespace computer::driver {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// A file that cannot be opened gives an empty string, so a missing golden shows up as a picture
// that does not decode and a missing record as a failed comparison.
std::string driver_test_file(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A child process of the test, killed and reaped when the handle goes.
struct Child {
    // -1 means there is nothing to end. The destructor acts only on a pid above 0, because kill
    // with 0 or -1 would signal many processes instead of one.
    pid_t pid = -1;
    int output = -1;
    Child() = default;
    // The source is left at -1 for both, so its destructor neither kills the process nor closes
    // the pipe the new handle owns. Declaring the move also takes away the copy, which leaves one
    // owner per process.
    Child(Child&& other) noexcept : pid(std::exchange(other.pid, -1)), output(std::exchange(other.output, -1)) {}
    Child& operator=(Child&& other) noexcept
    {
        std::swap(pid, other.pid);
        std::swap(output, other.output);
        return *this;
    }
    ~Child()
    {
        // SIGKILL cannot be ignored and ends a stopped process too, so the waitpid after it
        // returns soon. That wait reaps the child, which would otherwise stay as a zombie until
        // the test program ends.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) {
            ::close(output);
        }
    }
    // What it printed within the limit, up to its first line feed.
    std::string line(std::chrono::milliseconds limit = 10s) const
    {
        std::string got;
        auto const deadline = std::chrono::steady_clock::now() + limit;
        char c = 0;
        // Polls in slices of 50 ms so that the deadline is looked at in between. A child that
        // stays silent costs the whole limit. Whatever was gathered by the deadline or the end of
        // the output is returned, so an empty string may stand for no output at all.
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{output, POLLIN, 0};
            if (::poll(&ready, 1, 50) == 1) {
                // Read one byte at a time, so that nothing behind the line feed is taken from the
                // pipe and a second call gets the next line; prepare_buses reads an address and
                // then a pid this way. A read of 0 bytes is the end of the output.
                if (::read(output, &c, 1) != 1 || c == '\n') {
                    break;
                }
                got += c;
            }
        }
        return got;
    }
};

// Starts argv[0], looked up on PATH unless it holds a slash, with the environment as it is at the
// call. With capture, the child's standard output is read through the handle's line. A non-empty
// input is written to its standard input, which is then closed; without these the child shares the
// test's own streams.
Child started(std::vector<std::string> argv, bool capture = false, std::string const& input = {})
{
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    int out[2] = {-1, -1}, in[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
    }
    if (!input.empty()) {
        EXPECT_EQ(::pipe(in), 0);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        // The child must not keep the write end of its own input: it would then wait for an end of
        // file that cannot come.
        posix_spawn_file_actions_addclose(&actions, in[1]);
    }
    Child child;
    EXPECT_EQ(::posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), environ), 0) << argv[0];
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end. While it held one, line would see no end of
    // file after the child exits and would wait out its limit.
    if (capture) {
        ::close(out[1]);
        child.output = out[0];
    }
    if (!input.empty()) {
        ::close(in[0]);
        EXPECT_EQ(::write(in[1], input.data(), input.size()), ssize_t(input.size()));
        ::close(in[1]);
    }
    return child;
}

// Rows of three bytes a pixel, red first, with no padding between rows. In a picture 640 wide,
// pixel (120, 80) starts at byte (80 * 640 + 120) * 3 = 153960. The coordinates given to at must
// lie inside the picture.
struct Decoded {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<std::uint8_t, 3> at(std::uint32_t x, std::uint32_t y) const
    {
        auto const* p = rgb.data() + (std::size_t(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Gives nothing when the header, the size or the pixels cannot be read, so callers assert on the
// result before they use it. SPNG_FMT_RGB8 brings any kind of PNG to the same three-byte layout,
// which lets two pictures be compared byte for byte.
std::optional<Decoded> decoded_png(std::string_view bytes)
{
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    std::size_t size = 0;
    if (spng_get_ihdr(context.get(), &header) != 0 || spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size) != 0) {
        return std::nullopt;
    }
    Decoded image{header.width, header.height, std::vector<std::uint8_t>(size)};
    if (spng_decode_image(context.get(), image.rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) {
        return std::nullopt;
    }
    return image;
}

// Waits for the server's answer. The 0 asks for the atom to be created if the name is new, and the
// reply is allocated by xcb for the caller to free.
xcb_atom_t driver_test_atom(xcb_connection_t* c, char const* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t const got = reply->atom;
    std::free(reply);
    return got;
}

// A window of the connection painted in one colour, claimed by `pid`.
xcb_window_t painted_window(xcb_connection_t* c, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                            std::uint32_t colour, pid_t pid, std::string const& title)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t const window = xcb_generate_id(c);
    // The values must stand in the order of their mask bits, background pixel before event mask.
    // Selecting the presses here is what brings them to DriverDesktop::events.
    std::uint32_t const values[] = {colour, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // WM_CLASS is two strings, instance and class, each ended by a null byte: 7 + 1 + 7 + 1 = 16
    // bytes. The nulls are appended as single characters, because appending a literal would stop
    // at the first null in it.
    std::string const wm_class = std::string("painted") + '\0' + "Painted" + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wm_class.size(), wm_class.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(), title.data());
    auto const pid_atom = driver_test_atom(c, "_NET_WM_PID");
    // The pid is merely what the window claims, so a test can give a window to the sleeping
    // owner_, to another child or to the test process itself, which is the driver's host.
    std::uint32_t const claimed = std::uint32_t(pid);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, pid_atom, XCB_ATOM_CARDINAL, 32, 1, &claimed);
    xcb_map_window(c, window);
    // The focus is of no interest; asking for it makes a round trip. Its reply comes after the
    // server has handled the requests before it, so the window is mapped when its id is returned
    // and the driver's next look at the server finds it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return window;
}

// Gives each test its own X server, data folder and driver client. Painted windows come from the
// test's connection but usually claim owner_, since those that claim the test's own pid count as
// the host's and are refused. A derived fixture changes the buses through prepare_buses.
class DriverDesktop : public ::testing::Test {
protected:
    // The buses the apps and the driver see: none here, so no accessibility tree either.
    virtual void prepare_buses()
    {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        // GTK's accessibility bridge would look for a bus the test does not run.
        ::setenv("NO_AT_BRIDGE", "1", 1);
    }

    void SetUp() override
    {
        ASSERT_NE(server_.connection(), nullptr) << "Xvfb did not start";
        ::setenv("DISPLAY", server_.display().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        // Comes ahead of Apps::start and of the first child, since processes take over the bus
        // variables as they are when they start.
        prepare_buses();
        fs::create_directories(folder_ / "data" / "applications");
        apps::Driver driver{.path = fs::absolute(test_paths::checkout_path(CUA_DRIVER)), .home = folder_ / "home"};
        // The name the driver knows its host by. Calls aimed at this id are refused with
        // orlith_itself, which the refusal tests count on.
        driver.bundle_id = "orlith-test";
        auto started = apps::Apps::start(std::move(driver));
        ASSERT_TRUE(started) << started.error().message();
        apps_.emplace(std::move(*started));
        // The windows' pid: a process that stays while the test runs.
        owner_ = started_owner();
    }
    void TearDown() override
    {
        // The client goes while the X server and the folder still exist. Google Test also runs
        // this when SetUp ended early, and reset on an empty optional does nothing.
        apps_.reset();
        fs::remove_all(folder_);
    }

    static Child started_owner() { return started({"sleep", "600"}); }

    struct Answer {
        apps::Said said;
        Json structured;
    };
    // A call that does not get through fails the test here and gives an empty Answer. A tool that
    // refuses does get through, with is_error set, so whoever needs the difference has to look at
    // said.is_error or use failure_code.
    Answer call(std::string_view name, Json arguments = Json::object())
    {
        auto said = apps_->call(name, arguments.dump());
        EXPECT_TRUE(said) << name << ": " << (said ? "" : said.error().text());
        if (!said) {
            return {};
        }
        return {*said, said->structured ? Json::parse(*said->structured) : Json()};
    }
    // Expects the tool to refuse and gives the code it named. An answer without an object or
    // without a code gives an empty string, which then fails the caller's comparison.
    std::string failure_code(std::string_view name, Json arguments)
    {
        auto const answer = call(name, std::move(arguments));
        EXPECT_TRUE(answer.said.is_error) << name << ": " << answer.said.text;
        return answer.structured.is_object() ? answer.structured.value("code", "") : "";
    }

    // A window of the test's connection painted in one colour, claimed by `pid`.
    xcb_window_t painted(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint32_t colour, pid_t pid,
                         std::string const& title)
    {
        return painted_window(server_.connection(), x, y, width, height, colour, pid, title);
    }
    xcb_atom_t atom(char const* name) { return driver_test_atom(server_.connection(), name); }
    // The input events the test's windows received, until none came for a moment.
    std::vector<std::pair<std::uint8_t, std::array<int, 4>>> events()
    {
        std::vector<std::pair<std::uint8_t, std::array<int, 4>>> got;
        auto* c = server_.connection();
        // Each press starts the 300 ms anew, so a slow run of presses is still gathered whole. A
        // test may call this and drop the result, which empties the queue so that the next call
        // shows newer events only.
        auto quiet_until = std::chrono::steady_clock::now() + 300ms;
        while (std::chrono::steady_clock::now() < quiet_until) {
            xcb_generic_event_t* event = xcb_poll_for_event(c);
            if (event == nullptr) {
                std::this_thread::sleep_for(10ms);
                continue;
            }
            // The top bit marks an event another client sent with SendEvent. Masking it off lets
            // such an event count by its type as well.
            auto const type = std::uint8_t(event->response_type & 0x7f);
            if (type == XCB_BUTTON_PRESS || type == XCB_KEY_PRESS) {
                // Button and key presses have the same layout in the protocol, so one struct reads
                // both. detail is the button number or the key code, the position counts from the
                // corner of the window, and state holds the modifiers in force just before the
                // press.
                auto const* press = reinterpret_cast<xcb_button_press_event_t const*>(event);
                got.push_back({type, {press->detail, press->event_x, press->event_y, press->state}});
                quiet_until = std::chrono::steady_clock::now() + 300ms;
            }
            std::free(event);
        }
        return got;
    }

    // Declared first and so destroyed last: owner_ is killed and the folder's path is gone before
    // the server ends.
    vorn_linux::testing::PrivateXServer server_{"640x480x24"};
    fs::path folder_ = fs::temp_directory_path() / ("driver-desktop-" + std::to_string(::getpid()));
    std::optional<apps::Apps> apps_;
    Child owner_;
};

TEST_F(DriverDesktop, ListsWindowsAndApps)
{
    auto const red = painted(20, 30, 200, 100, 0xff0000, owner_.pid, "Red");
    // Mapped after Red and so stacked above it, which is why Blue comes first in the list.
    auto const blue = painted(300, 200, 120, 80, 0x0000ff, owner_.pid, "Blue");
    auto const windows = call("list_windows").structured["windows"];
    ASSERT_EQ(windows.size(), 2u) << windows.dump();
    EXPECT_EQ(windows[0]["window_id"], blue) << "front to back";
    EXPECT_EQ(windows[1]["window_id"], red);
    EXPECT_EQ(windows[1]["title"], "Red");
    EXPECT_EQ(windows[1]["pid"], owner_.pid);
    EXPECT_EQ(windows[1]["on_screen"], true);
    EXPECT_EQ(Json::array({windows[1]["x"], windows[1]["y"], windows[1]["width"], windows[1]["height"]}), Json::array({20, 30, 200, 100}));
    EXPECT_TRUE(call("list_windows", {{"pid", owner_.pid + 100000}}).structured["windows"].empty());

    // The host's own windows are left out of both lists.
    painted(0, 0, 10, 10, 0x00ff00, ::getpid(), "Host");
    auto const apps = call("list_apps").structured["apps"];
    ASSERT_EQ(apps.size(), 1u) << apps.dump();
    // This test writes no desktop entry for the windows' class, so name and id are the two strings
    // of WM_CLASS. ListsTheAppsTheCompanionIsToldOf writes one and gets the entry's name and file
    // name in their place.
    EXPECT_EQ(apps[0]["name"], "Painted");
    EXPECT_EQ(apps[0]["bundle_id"], "painted");
    EXPECT_EQ(apps[0]["pid"], owner_.pid);
    EXPECT_EQ(apps[0]["windows"].size(), 2u);
    EXPECT_EQ(call("list_windows").structured["windows"].size(), 2u);
}

// The apps as one line each: what the companion's requests and list_apps must agree on.
std::vector<std::string> driver_listed_apps(Json const& apps)
{
    // The format has to stay the same as in requested_apps down to the blanks, because the two
    // results are compared as strings.
    std::vector<std::string> lines;
    for (auto const& app : apps) {
        std::string line = fmt::format("{} ({}) pid {}{}:", app["name"].get<std::string>(), app["bundle_id"].get<std::string>(),
                                       app["pid"].get<int>(), app["frontmost"].get<bool>() ? ", frontmost" : "");
        for (auto const& window : app["windows"]) {
            line += fmt::format(" {} \"{}\"", window["window_id"].get<std::uint32_t>(), window["title"].get<std::string>());
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> requested_apps(std::vector<open::OpenApp> const& apps)
{
    std::vector<std::string> lines;
    for (auto const& app : apps) {
        std::string line = fmt::format("{} ({}) pid {}{}:", app.name, app.bundle_id, app.pid, app.frontmost ? ", frontmost" : "");
        for (auto const& window : app.windows) {
            // A window without an id is written as 0, which is no window's id in X, so it cannot
            // pass for one that list_apps names.
            line += fmt::format(" {} \"{}\"", window.id.value_or(0), window.title);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(DriverDesktop, ListsTheAppsTheCompanionIsToldOf)
{
    // An installed entry names the painted windows' class; a second process shows one of its own.
    std::ofstream(folder_ / "data" / "applications" / "tide-painter.desktop")
        << "[Desktop Entry]\nType=Application\nName=Tide Painter\nExec=tide-painter\nStartupWMClass=Painted\n";
    auto const other = started_owner();
    painted(20, 30, 200, 100, 0xff0000, owner_.pid, "Red");
    painted(300, 200, 120, 80, 0x0000ff, other.pid, "Blue");
    // Stacked above Blue, so from front to back a window of owner_ is met before the one of other,
    // although Red lies lowest. listed[0] is therefore expected to be owner_'s app.
    painted(40, 60, 100, 50, 0xffff00, owner_.pid, "Yellow");
    painted(0, 0, 10, 10, 0x00ff00, ::getpid(), "Host");

    auto const listed = driver_listed_apps(call("list_apps").structured["apps"]);
    // This process is the driver's host, as Orlith is when it asks.
    auto const requested = requested_apps(open::open_apps());
    EXPECT_EQ(listed, requested);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].starts_with(fmt::format("Tide Painter (tide-painter) pid {}", owner_.pid))) << listed[0];
    EXPECT_NE(listed[0].find("\"Yellow\""), std::string::npos) << listed[0];
    EXPECT_NE(listed[0].find("\"Red\""), std::string::npos) << listed[0];
    // All that stands before the colon must match, so this app must not be marked frontmost. The
    // first app is matched by its start alone, which leaves its mark open.
    EXPECT_EQ(listed[1].substr(0, listed[1].find(':')), fmt::format("Tide Painter (tide-painter) pid {}", other.pid));

    // Named as listed, by the rule the companion's requests use: an id gives its first app, a name
    // two apps share gives none rather than a guess.
    EXPECT_EQ(call("get_window_state", {{"bundle_id", "tide-painter"}}).structured["pid"], owner_.pid);
    EXPECT_EQ(failure_code("get_window_state", {{"app", "Tide Painter"}}), "app_not_found");
}

TEST_F(DriverDesktop, TheDesktopsPictureMatchesItsGolden)
{
    painted(20, 30, 200, 100, 0xff0000, owner_.pid, "Red");
    painted(300, 200, 120, 80, 0x0000ff, owner_.pid, "Blue");
    // 1280 is above the screen's longer side, 640, and the picture is expected at its full 640 by
    // 480: the limit shrinks a picture and does not enlarge it.
    auto const answer = call("get_desktop_state", {{"max_image_dimension", 1280}});
    ASSERT_TRUE(answer.said.image);
    EXPECT_EQ(answer.said.image->mime_type, "image/png");
    auto const bytes = util::base64::decode(answer.said.image->data);
    ASSERT_TRUE(bytes);
    std::string_view const png(reinterpret_cast<char const*>(bytes->data()), bytes->size());
    auto const image = decoded_png(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640u);
    EXPECT_EQ(image->height, 480u);
    // Red covers x 20 to 219 and y 30 to 129, Blue x 300 to 419 and y 200 to 279, so both points
    // lie well inside their windows.
    EXPECT_EQ(image->at(120, 80), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(image->at(350, 250), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_NE(answer.said.text.find("Red"), std::string::npos) << answer.said.text;

    auto const golden_path = test_paths::checkout_path("tests/data/desktop.png");
    // The new picture is written before the golden is read, so a run with this variable set
    // compares the picture with itself.
    if (std::getenv("ORLITH_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden_path, std::ios::binary) << png;
    }
    auto const golden = decoded_png(driver_test_file(golden_path));
    ASSERT_TRUE(golden) << "no golden " << golden_path << " (ORLITH_UPDATE_GOLDEN=1 writes it)";
    // Compares decoded pixels and not the files' bytes, so the same picture packed differently
    // still matches.
    EXPECT_TRUE(golden->width == image->width && golden->height == image->height && golden->rgb == image->rgb)
        << "the picture differs from its golden";

    // A rectangle of a window, in the window's pixels.
    auto const zoomed = call("zoom", {{"app", "Painted"}, {"window_id", call("list_windows").structured["windows"][1]["window_id"]},
                                      {"x", 10}, {"y", 20}, {"width", 50}, {"height", 40}});
    // windows[1] is Red, the lower of the two. Its corner is at (20, 30), so the rectangle starts
    // at (30, 50) on the screen, and its middle, (25, 20), falls on (55, 70), inside Red.
    ASSERT_TRUE(zoomed.said.image) << zoomed.said.text;
    auto const zoom_bytes = util::base64::decode(zoomed.said.image->data);
    auto const zoom = decoded_png(std::string_view(reinterpret_cast<char const*>(zoom_bytes->data()), zoom_bytes->size()));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->width, 50u);
    EXPECT_EQ(zoom->height, 40u);
    EXPECT_EQ(zoom->at(25, 20), (std::array<std::uint8_t, 3>{255, 0, 0}));

    // Scaled so that the longer side is at most what was asked.
    auto const small = call("get_desktop_state", {{"max_image_dimension", 320}});
    auto const small_bytes = util::base64::decode(small.said.image->data);
    auto const scaled = decoded_png(std::string_view(reinterpret_cast<char const*>(small_bytes->data()), small_bytes->size()));
    ASSERT_TRUE(scaled);
    // The longer side goes from 640 to 320 and the other keeps the proportion: 480 * 320 / 640 =
    // 240.
    EXPECT_EQ(scaled->width, 320u);
    EXPECT_EQ(scaled->height, 240u);
}

TEST_F(DriverDesktop, PointerAndKeysReachTheNamedWindow)
{
    auto const window = painted(40, 40, 300, 200, 0xffffff, owner_.pid, "Target");
    events();
    auto const pid = owner_.pid;
    // The point counts from the window's corner and not the screen's. With the window at (40, 40),
    // the point (10, 20) is (50, 60) on the screen and comes back in the event as 10, 20.
    EXPECT_FALSE(call("click", {{"pid", pid}, {"x", 10}, {"y", 20}}).said.is_error);
    EXPECT_FALSE(call("right_click", {{"pid", pid}, {"window_id", window}, {"x", 30}, {"y", 40}}).said.is_error);
    EXPECT_FALSE(call("double_click", {{"app", "Painted"}, {"x", 5}, {"y", 5}}).said.is_error);
    EXPECT_FALSE(call("scroll", {{"pid", pid}, {"x", 1}, {"y", 2}, {"direction", "down"}, {"amount", 2}}).said.is_error);
    EXPECT_FALSE(call("click", {{"pid", pid}}).said.is_error) << "in the window's middle";
    auto got = events();
    using Event = std::pair<std::uint8_t, std::array<int, 4>>;
    std::vector<Event> buttons;
    for (auto const& e : got) {
        buttons.push_back({e.first, {e.second[0], e.second[1], e.second[2], 0}});
    }
    // Buttons 1 and 3 are left and right, and 5 is one wheel step down, so an amount of 2 gives
    // two presses. A click without a point goes to 300 / 2 = 150 and 200 / 2 = 100. The state was
    // set to 0 above so that it plays no part in the comparison.
    EXPECT_EQ(buttons, (std::vector<Event>{{XCB_BUTTON_PRESS, {1, 10, 20, 0}},
                                           {XCB_BUTTON_PRESS, {3, 30, 40, 0}},
                                           {XCB_BUTTON_PRESS, {1, 5, 5, 0}},
                                           {XCB_BUTTON_PRESS, {1, 5, 5, 0}},
                                           {XCB_BUTTON_PRESS, {5, 1, 2, 0}},
                                           {XCB_BUTTON_PRESS, {5, 1, 2, 0}},
                                           {XCB_BUTTON_PRESS, {1, 150, 100, 0}}}));

    EXPECT_FALSE(call("press_key", {{"pid", pid}, {"key", "a"}}).said.is_error);
    EXPECT_FALSE(call("hotkey", {{"pid", pid}, {"keys", {"ctrl", "shift", "a"}}}).said.is_error);
    EXPECT_FALSE(call("type_text", {{"pid", pid}, {"text", "A"}}).said.is_error);
    got = events();
    // Modifiers are pressed as keys of their own and are counted too: got[0] is the single a,
    // got[1] to got[3] are the hotkey, got[4] and got[5] the capital.
    ASSERT_EQ(got.size(), 6u) << "a; ctrl, shift, a; shift, A";
    EXPECT_EQ(got[0].second[3], 0);
    EXPECT_EQ(got[3].second[3] & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT)
        << "the key of a hotkey comes with its modifiers held";
    EXPECT_EQ(got[3].second[0], got[0].second[0]) << "the same key";
    EXPECT_EQ(got[5].second[3] & XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_SHIFT) << "a capital is typed with shift";

    // Each row is refused for a reason of its own: an unknown key name, a hotkey with two ordinary
    // keys, a word that is no direction, a window id that is no number, a character that cannot be
    // typed here, a value with no element to take it, and a menu in an app that has no tree.
    for (auto const& [name, arguments, code] : std::vector<std::tuple<std::string, Json, std::string>>{
             {"press_key", {{"pid", pid}, {"key", "NoSuchKey"}}, "invalid_arguments"},
             {"hotkey", {{"pid", pid}, {"keys", {"a", "b"}}}, "invalid_arguments"},
             {"scroll", {{"pid", pid}, {"direction", "sideways"}}, "invalid_arguments"},
             {"click", {{"pid", pid}, {"window_id", "top"}}, "invalid_arguments"},
             {"type_text", {{"pid", pid}, {"text", "\xe2\x98\x83"}}, "unsupported"},
             {"set_value", {{"pid", pid}, {"value", "3"}}, "invalid_arguments"},
             {"invoke_menu", {{"pid", pid}, {"path", {"File", "Quit"}}}, "not_accessible"},
         }) {
        EXPECT_EQ(failure_code(name, arguments), code) << name << " " << arguments.dump();
    }
    // Looked at once after all the rows, so a press from any one of them would show up here.
    EXPECT_TRUE(events().empty()) << "refused calls press nothing";

    // Steps run in order and stop at the first that fails; the window is read after them.
    auto const ran = call("run_steps", {{"pid", pid},
                                        {"steps", {{{"tool", "click"}, {"arguments", {{"x", 7}, {"y", 8}}}},
                                                   {{"tool", "press_key"}, {"arguments", {{"key", "b"}}}}}},
                                        {"observe", {{"include_screenshot", true}, {"max_image_dimension", 100}}}});
    // The steps name no app themselves; the pid given beside them holds for both. They leave one
    // button press and one key press, the two events counted below.
    EXPECT_FALSE(ran.said.is_error) << ran.said.text;
    EXPECT_EQ(ran.structured["pid"], pid);
    EXPECT_EQ(ran.structured["snapshot_id"].get<std::string>().size(), 12u);
    EXPECT_TRUE(ran.said.image) << "observed with its picture";
    EXPECT_EQ(events().size(), 2u);
    auto const stopped = call("run_steps", {{"pid", pid},
                                            {"steps", {{{"tool", "press_key"}, {"arguments", {{"key", "NoSuchKey"}}}},
                                                       {{"tool", "click"}, {"arguments", {{"x", 7}, {"y", 8}}}}}}});
    EXPECT_TRUE(stopped.said.is_error);
    EXPECT_EQ(stopped.structured["code"], "invalid_arguments");
    EXPECT_TRUE(events().empty()) << "nothing after the failed step";
    EXPECT_EQ(failure_code("run_steps", {{"pid", pid}, {"steps", {{{"tool", "launch_app"}, {"arguments", {{"bundle_id", "x"}}}}}}}),
              "invalid_arguments")
        << "only acting tools are steps";
}

TEST_F(DriverDesktop, RefusesTheHostStaleTokensAndGoneWindows)
{
    // Claimed by this process, the driver's host. The refusal has to hold whichever way the host
    // is named: by its pid, by the bundle id set in SetUp, or by its pid together with its window.
    auto const host_window = painted(0, 0, 200, 200, 0x00ff00, ::getpid(), "Orlith");
    events();
    EXPECT_EQ(failure_code("click", {{"pid", ::getpid()}, {"x", 5}, {"y", 5}}), "orlith_itself");
    EXPECT_EQ(failure_code("click", {{"bundle_id", "orlith-test"}, {"x", 5}, {"y", 5}}), "orlith_itself");
    EXPECT_EQ(failure_code("type_text", {{"pid", ::getpid()}, {"window_id", host_window}, {"text", "x"}}), "orlith_itself");
    EXPECT_TRUE(events().empty()) << "nothing reached the host's window";

    auto const window = painted(220, 0, 100, 100, 0xffffff, owner_.pid, "Other");
    auto const first = call("get_window_state", {{"pid", owner_.pid}});
    // Well formed, and its snapshot is known, but without an accessibility bus the snapshot has no
    // elements. Number 0 is therefore element_not_found and not yet stale_snapshot.
    auto const token = first.structured["snapshot_id"].get<std::string>() + ":0";
    EXPECT_EQ(first.structured["pid"], owner_.pid);
    EXPECT_EQ(first.structured["window_id"], window);
    EXPECT_NE(first.said.text.find("no accessibility tree"), std::string::npos) << first.said.text;
    EXPECT_EQ(failure_code("click", {{"pid", owner_.pid}, {"element_token", token}}), "element_not_found");
    // With the first read these make 65 snapshots, one more than a session keeps, so the first is
    // dropped. The same token now fails at its snapshot, before its number matters.
    for (int i = 0; i < 64; ++i) {
        call("get_window_state", {{"pid", owner_.pid}});
    }
    EXPECT_EQ(failure_code("click", {{"element_token", token}}), "stale_snapshot");

    xcb_destroy_window(server_.connection(), window);
    // The request to destroy waits in the connection's buffer until it is flushed. It has no reply
    // to wait for, so the pause gives the server time to carry it out.
    xcb_flush(server_.connection());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(failure_code("click", {{"pid", owner_.pid}, {"window_id", window}, {"x", 1}, {"y", 1}}), "app_not_found");
    // With its one window gone, the process was no longer found as an app at all. Now it shows a
    // window again, so the app is found and it is just the old id that is missing, which has a
    // code of its own.
    painted(220, 0, 100, 100, 0xffffff, owner_.pid, "Again");
    EXPECT_EQ(failure_code("click", {{"pid", owner_.pid}, {"window_id", window}, {"x", 1}, {"y", 1}}), "window_not_found");
}

TEST_F(DriverDesktop, ClipboardBothWaysWithAnotherClient)
{
    EXPECT_FALSE(call("clipboard_write", {{"text", "harbour light"}}).said.is_error);
    // A separate client asks for the text, so the clipboard must still be served after
    // clipboard_write has answered. The text has no line feed; line returns when xclip exits and
    // closes its output.
    auto const pasted = started({"xclip", "-o", "-selection", "clipboard"}, true);
    EXPECT_EQ(pasted.line(), "harbour light");

    // With -loops 1, xclip answers one request for the text and exits. The pause after it lets it
    // take over the clipboard before the driver reads.
    auto const copied = started({"xclip", "-i", "-selection", "clipboard", "-loops", "1"}, false, "tide line\n");
    std::this_thread::sleep_for(300ms);
    auto const read = call("clipboard_read");
    EXPECT_FALSE(read.said.is_error);
    EXPECT_EQ(read.said.text, "tide line\n");
    // Served once, xclip is gone: the clipboard has no owner and reads empty.
    std::this_thread::sleep_for(300ms);
    auto const empty = call("clipboard_read");
    EXPECT_FALSE(empty.said.is_error);
    EXPECT_EQ(empty.structured["text"], "");
}

TEST_F(DriverDesktop, LaunchesInstalledEntriesByArgv)
{
    auto const recorded = folder_ / "argv";
    auto const recorder = folder_ / "recorder";
    // Writes the arguments it was given, one a line, to a second name and then renames that file.
    // The loop below waits for the final name and so cannot read a record that is half written.
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << recorded.string() << ".new'\nmv '" << recorded.string()
                            << ".new' '" << recorded.string() << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    std::ofstream(folder_ / "data" / "applications" / "recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << recorder.string() << " --open %U\n";
    std::ofstream(folder_ / "data" / "applications" / "console.desktop")
        << "[Desktop Entry]\nType=Application\nName=Console\nTerminal=true\nExec=" << recorder.string() << "\n";

    // %U in the entry stands for all the urls, each of them passed as one argument. The blanks in
    // both show that no shell splits them on the way.
    auto const launched = call("launch_app", {{"bundle_id", "recorder"}, {"urls", {"/tmp/a b.txt", "https://example.test/x y"}}});
    ASSERT_FALSE(launched.said.is_error) << launched.said.text;
    EXPECT_EQ(launched.structured["bundle_id"], "recorder");
    EXPECT_GT(launched.structured["pid"].get<int>(), 0);
    // The answer may come before the script has run, so the record is waited for, up to 200 * 25
    // ms = 5 s.
    for (int i = 0; i < 200 && !fs::exists(recorded); ++i) {
        std::this_thread::sleep_for(25ms);
    }
    EXPECT_EQ(driver_test_file(recorded), "--open\n/tmp/a b.txt\nhttps://example.test/x y\n");

    // Refused in turn: an id with no entry, an entry that wants a terminal, an id with a path in
    // it, a url that the program would read as an option, two arguments that name a program
    // directly, and the host itself.
    for (auto const& [arguments, code] : std::vector<std::pair<Json, std::string>>{
             {{{"bundle_id", "nothing-installed"}}, "app_not_found"},
             {{{"bundle_id", "console"}}, "app_not_found"},
             {{{"bundle_id", "../applications/recorder"}}, "app_not_found"},
             {{{"bundle_id", "recorder"}, {"urls", {"--help"}}}, "invalid_arguments"},
             {{{"bundle_id", "recorder"}, {"path", "/bin/sh"}}, "invalid_arguments"},
             {{{"bundle_id", "recorder"}, {"launch_path", "/bin/sh"}}, "invalid_arguments"},
             {{{"bundle_id", "orlith-test"}}, "orlith_itself"},
         }) {
        // The first pass clears the record of the launch that succeeded, which the check after the
        // loop would otherwise find.
        fs::remove(recorded);
        EXPECT_EQ(failure_code("launch_app", arguments), code) << arguments.dump();
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fs::exists(recorded)) << "no refused launch ran anything";

    // Started minimized: its first window goes to its icon (unmapped, without a window manager).
    std::ofstream(folder_ / "data" / "applications" / "question.desktop")
        << "[Desktop Entry]\nType=Application\nName=Question\nExec=zenity --info --text=Minimized\n";
    auto const begun = std::chrono::steady_clock::now();
    auto const minimized = call("launch_app", {{"bundle_id", "question"}, {"start_minimized", true}});
    ASSERT_FALSE(minimized.said.is_error) << minimized.said.text;
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 9s) << "its window came and went to its icon";
    auto const pid = minimized.structured["pid"].get<int>();
    // Signal 0 sends nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "it runs";
    auto const listed = call("list_windows", {{"pid", pid}});
    for (auto const& window : listed.structured["windows"]) {
        EXPECT_EQ(window["on_screen"], false) << window.dump();
    }
    ::kill(pid, SIGTERM);
}

TEST_F(DriverDesktop, TypesIntoZenityAndPressesReturn)
{
    // zenity prints the entry's text and exits once the dialog is confirmed, so this one line
    // shows that both the typing and the Return arrived.
    auto const zenity = started({"zenity", "--entry", "--title", "Tide", "--text", "Word?"}, true);
    Json apps;
    // The window takes a while to appear. owner_ runs too but has no window in this test, so it is
    // no app and the dialog is expected as the only one.
    for (int i = 0; i < 200; ++i) {
        apps = call("list_apps").structured["apps"];
        if (!apps.empty() && apps[0]["pid"] == zenity.pid) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(apps.size(), 1u) << apps.dump();
    EXPECT_EQ(apps[0]["name"], "Zenity");
    EXPECT_FALSE(call("type_text", {{"pid", zenity.pid}, {"text", "tide"}}).said.is_error);
    EXPECT_FALSE(call("press_key", {{"app", "Zenity"}, {"key", "Return"}}).said.is_error);
    EXPECT_EQ(zenity.line(), "tide");
}

// With a session bus of the test's own, whose accessibility bus GTK's apps register on.
class DriverAccessibility : public DriverDesktop {
protected:
    void prepare_buses() override
    {
        // With --fork the daemon goes on in the background while the process started here ends, so
        // the Child handle does not own it. The daemon's address and pid come as two lines, and
        // the pid is kept for TearDown to end it.
        auto const bus = started({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"}, true);
        std::string const address = bus.line();
        bus_pid_ = std::atoi(bus.line().c_str());
        ASSERT_FALSE(address.empty()) << "the session bus did not start";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        ::unsetenv("NO_AT_BRIDGE");
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        // The accessibility bus and its registry, started before anyone waits on them.
        auto const ready = started({"dbus-send", "--session", "--reply-timeout=120000", "--print-reply=literal", "--dest=org.a11y.Bus",
                                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"},
                                   true);
        // Given longer than the usual 10 s, because this first request makes the session bus start
        // the accessibility service. The reply is the bus's address, and an empty one means that
        // the service did not come up.
        a11y_address_ = ready.line(std::chrono::seconds(60));
        ASSERT_FALSE(a11y_address_.empty()) << "the accessibility bus did not start";
    }
    void TearDown() override
    {
        // The driver's client goes first, while the bus it may be talking to still runs.
        DriverDesktop::TearDown();
        if (bus_pid_ > 0) {
            ::kill(bus_pid_, SIGTERM);
        }
        // The accessibility bus's launcher ends with the session bus.
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // A zenity dialog, once it shows as an app with its tree read; its snapshot's lines.
    Json zenity_state(Child const& zenity)
    {
        Json state;
        for (int i = 0; i < 200; ++i) {
            auto const apps = call("list_apps").structured["apps"];
            if (!apps.empty() && apps[0]["pid"] == zenity.pid) {
                state = call("get_window_state", {{"pid", zenity.pid}}).structured;
                // An app can be listed before its tree is filled, so a state with three elements
                // or fewer is read again. If the tries run out, the last state read is returned,
                // null if there was none, and the caller's checks report it.
                if (state.is_object() && state["elements"].size() > 3) {
                    break;
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        return state;
    }
    // Gives the token of the first element whose line contains the text, or an empty string when
    // none does or the state has no elements. Tests use it both to get a token and to ask whether
    // a line is there. The text may stand anywhere in the line, so it has to be distinctive.
    static std::string token_where(Json const& state, std::string_view line_holds)
    {
        if (!state.is_object() || !state.contains("elements")) {
            return {};
        }
        for (auto const& element : state["elements"]) {
            if (element["line"].get<std::string>().find(line_holds) != std::string::npos) {
                return element["token"].get<std::string>();
            }
        }
        return {};
    }

    pid_t bus_pid_ = -1;
    std::string a11y_address_;
};

TEST_F(DriverAccessibility, ReadsAndActsOnZenitysElements)
{
    auto const entry = started({"zenity", "--entry", "--title", "Tide", "--text", "Which word?"}, true);
    auto const state = zenity_state(entry);
    ASSERT_TRUE(state.is_object() && !state["elements"].empty()) << state.dump();
    EXPECT_EQ(state["snapshot_id"].get<std::string>().size(), 12u);
    // A token is the snapshot's id, a colon and the element's place counted from 0. The test for
    // stale tokens builds one by hand in this form.
    EXPECT_EQ(state["elements"][0]["token"], state["snapshot_id"].get<std::string>() + ":0");
    // The bracket opens the list of states in an element's line, and this finds the line whose
    // list begins with editable.
    auto const field = token_where(state, "[editable");
    auto const ok = token_where(state, "push button \"OK\"");
    ASSERT_FALSE(field.empty()) << state.dump();
    ASSERT_FALSE(ok.empty()) << state.dump();
    EXPECT_NE(token_where(state, "label \"Which word?\""), "") << state.dump();

    auto const typed = call("type_text", {{"pid", entry.pid}, {"element_token", field}, {"text", "tide"}});
    // The answer tells which way the text went. Here it is put in through the field's editable
    // text; a field that does not take it so gets it by keys, as in the test of our own window.
    EXPECT_EQ(typed.said.text, "Typed 4 characters at the caret.");
    auto const reread = call("get_window_state", {{"pid", entry.pid}}).structured;
    EXPECT_NE(token_where(reread, "visible] text \"tide\""), "") << reread.dump();
    // The token is from the first state, although the window has been read again since: a newer
    // snapshot does not replace an older one while the session has room. No pid is given, so the
    // token alone leads to the app.
    auto const clicked = call("click", {{"element_token", ok}});
    EXPECT_EQ(clicked.said.text, "Pressed the element.");
    EXPECT_EQ(entry.line(), "tide") << "the button's handler ran";
}

TEST_F(DriverAccessibility, SetsASlidersValueAndAFieldsText)
{
    auto const scale = started({"zenity", "--scale", "--title", "Depth", "--value", "10"}, true);
    auto const state = zenity_state(scale);
    auto const slider = token_where(state, "slider");
    ASSERT_FALSE(slider.empty()) << state.dump();
    EXPECT_NE(state.dump().find("value 10"), std::string::npos) << state.dump();
    EXPECT_FALSE(call("set_value", {{"pid", scale.pid}, {"element_token", slider}, {"value", "42"}}).said.is_error);
    EXPECT_FALSE(call("click", {{"pid", scale.pid}, {"element_token", token_where(state, "push button \"OK\"")}}).said.is_error);
    EXPECT_EQ(scale.line(), "42");

    auto const entry = started({"zenity", "--entry", "--title", "Name"}, true);
    auto const named = zenity_state(entry);
    auto const field = token_where(named, "[editable");
    EXPECT_FALSE(call("set_value", {{"pid", entry.pid}, {"element_token", field}, {"value", "harbour"}}).said.is_error);
    // A button holds no value, so the call is refused. The text set in the field is untouched by
    // it, as the line printed at the end shows.
    EXPECT_EQ(failure_code("set_value", {{"pid", entry.pid}, {"element_token", token_where(named, "push button \"OK\"")}, {"value", "3"}}),
              "unsupported");
    // This app has a tree that lacks the menu, which is element_not_found. In the fixture without
    // a bus the same call gives not_accessible.
    EXPECT_EQ(failure_code("invoke_menu", {{"pid", entry.pid}, {"path", {"File", "Quit"}}}), "element_not_found");
    // Typed where the focus is, by its editable text.
    EXPECT_FALSE(call("press_key", {{"pid", entry.pid}, {"key", "End"}}).said.is_error);
    // No element is named, so the text goes to the field that has the focus. End was pressed
    // before it to put the caret behind harbour. The blank counts as one of the 6 characters.
    EXPECT_EQ(call("type_text", {{"pid", entry.pid}, {"text", " light"}}).said.text, "Typed 6 characters at the caret.");
    EXPECT_FALSE(call("press_key", {{"pid", entry.pid}, {"key", "Return"}}).said.is_error);
    EXPECT_EQ(entry.line(), "harbour light");
    // The dialog is gone, and so are its elements.
    for (int i = 0; i < 100 && !call("list_windows", {{"pid", entry.pid}}).structured["windows"].empty(); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    // The session still holds the snapshot, so the token resolves. What is missing is the app
    // behind it, hence app_not_found and not stale_snapshot.
    EXPECT_EQ(failure_code("click", {{"element_token", field}}), "app_not_found");
}

// A stopped app keeps its windows and its place on the bus but answers nothing: that is the
// driver waiting out its limit, not an app without a tree.
TEST_F(DriverAccessibility, AStoppedAppTimesOutRatherThanHavingNoTree)
{
    auto const entry = started({"zenity", "--entry", "--title", "Tide"}, true);
    // Read while the app still answers, so that the click further down has a token that resolves
    // and fails on the silent app and not on the token.
    auto const state = zenity_state(entry);
    ASSERT_FALSE(token_where(state, "[editable").empty());
    ASSERT_EQ(::kill(entry.pid, SIGSTOP), 0);
    auto const began = std::chrono::steady_clock::now();
    EXPECT_EQ(failure_code("get_window_state", {{"pid", entry.pid}}), "timed_out");
    EXPECT_EQ(failure_code("type_text", {{"pid", entry.pid}, {"text", "tide"}}), "timed_out");
    EXPECT_EQ(failure_code("click", {{"pid", entry.pid}, {"element_token", token_where(state, "push button \"OK\"")}}), "timed_out");
    // Three calls have to give up within 15 s together, which is 5 s each on average.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 15s) << "each call gives up after its limit";
    ::kill(entry.pid, SIGCONT);
    EXPECT_FALSE(token_where(zenity_state(entry), "[editable").empty()) << "answered again once it runs";
}

// Our own framework's window through our own bridge: its button, field, slider and menu.
TEST_F(DriverAccessibility, ActsOnOurOwnWindowThroughOurBridge)
{
    auto const example = started({fs::absolute(test_paths::checkout_path(WINDOW_EXAMPLE)).string()});
    // The app draws what it was told a frame later: its state is read again until it holds (or
    // lacks) a line.
    auto const state_where = [&](std::string_view line_holds, bool held = true) {
        Json state;
        // Reads on while the "Keep line" button is missing, which means there is no full tree yet,
        // or while the wanted line is not as asked: empty() == held is true for a line that should
        // be there and is not, and for one that should be gone and is still there. Without the
        // button's part, held = false would be met at once by a state that was never read.
        for (int i = 0; i < 200 && (token_where(state, "\"Keep line\"").empty() || token_where(state, line_holds).empty() == held); ++i) {
            std::this_thread::sleep_for(50ms);
            // The state is asked for once the app shows a window; before that there is none to
            // read.
            if (!call("list_windows", {{"pid", example.pid}}).structured["windows"].empty()) {
                state = call("get_window_state", {{"pid", example.pid}}).structured;
            }
        }
        return state;
    };
    auto state = state_where("slider \"Text size\"");
    auto const button = token_where(state, "push button \"Keep line\"");
    ASSERT_FALSE(button.empty()) << state.dump();
    EXPECT_NE(token_where(state, "\"Nothing kept yet\""), "") << state.dump();
    // Holds the whole line with its states and value, so a state added to or taken from the slider
    // changes this text too. The value 15 is where the slider starts, and the later steps move it
    // to 18 and to its end at 20.
    EXPECT_NE(token_where(state, "slider \"Text size\" [enabled,horizontal,sensitive,showing,visible] value 15"), "") << state.dump();
    EXPECT_NE(token_where(state, "menu item \"Line\" [collapsed,"), "") << state.dump();

    // The field takes no text from outside its keys, so the typing goes by keys.
    EXPECT_EQ(call("type_text", {{"pid", example.pid}, {"text", "tide"}}).said.text, "Typed 4 characters by keys.");
    EXPECT_NE(token_where(state_where("text \"tide\""), "entry \"First line\""), "");

    EXPECT_EQ(call("click", {{"pid", example.pid}, {"element_token", button}}).said.text, "Pressed the element.");
    EXPECT_NE(token_where(state_where("\"1 line kept\""), "\"1 line kept\""), "") << "the button's handler ran";
    // Only true asks for the picture: a text there reads the window without one, and the driver
    // goes on answering.
    auto const unasked = call("get_window_state", {{"pid", example.pid}, {"include_screenshot", "yes"}});
    EXPECT_FALSE(unasked.said.is_error) << unasked.said.text;
    EXPECT_FALSE(unasked.said.image);
    // By a point of the window: the button is the first blue of its picture that is more than a border.
    auto const shot = call("get_window_state", {{"pid", example.pid}, {"include_screenshot", true}});
    ASSERT_TRUE(shot.said.image);
    auto const shot_bytes = util::base64::decode(shot.said.image->data);
    ASSERT_TRUE(shot_bytes);
    auto const picture = decoded_png(std::string_view(reinterpret_cast<char const*>(shot_bytes->data()), shot_bytes->size()));
    ASSERT_TRUE(picture);
    // True when all 12 by 12 pixels from (x, y) on have the button's colour, which passes over
    // thin lines in the same blue. The caller has to keep the block inside the picture, as at does
    // not check.
    auto const blue_block_at = [&](std::uint32_t x, std::uint32_t y) {
        for (std::uint32_t dy = 0; dy < 12; ++dy) {
            for (std::uint32_t dx = 0; dx < 12; ++dx) {
                if (picture->at(x + dx, y + dy) != std::array<std::uint8_t, 3>{0x4a, 0x7b, 0xd0}) {
                    return false;
                }
            }
        }
        return true;
    };
    std::optional<std::pair<std::uint32_t, std::uint32_t>> inside;
    // Goes row by row from the top left, so the first block found is the topmost. y + 12 < height
    // keeps the block's last row, y + 11, inside the picture, and x is bounded in the same way.
    for (std::uint32_t y = 0; y + 12 < picture->height && !inside; ++y) {
        for (std::uint32_t x = 0; x + 12 < picture->width && !inside; ++x) {
            if (blue_block_at(x, y)) {
                inside = std::pair(x + 6, y + 6);
            }
        }
    }
    ASSERT_TRUE(inside) << "the button is drawn";
    // The picture was asked for without a size limit, and its pixels are used unchanged as points
    // of the window. The click thus also shows that the two share one scale and one corner.
    auto const clicked = call("click", {{"pid", example.pid}, {"x", inside->first}, {"y", inside->second}});
    EXPECT_EQ(clicked.said.text, fmt::format("Clicked at {},{} of window {}.", inside->first, inside->second, shot.structured["window_id"].get<std::uint32_t>()));
    EXPECT_NE(token_where(state_where("\"2 lines kept\""), "\"2 lines kept\""), "") << "the button's handler ran by the pointer";

    state = call("get_window_state", {{"pid", example.pid}}).structured;
    auto const set = call("set_value", {{"pid", example.pid}, {"element_token", token_where(state, "slider")}, {"value", 18}});
    EXPECT_EQ(set.said.text, "Set the value.");
    // The bracket ends the list of states and the value follows it, so the search fits an
    // element's value and not a number elsewhere in the line.
    state = state_where("visible] value 18");
    EXPECT_NE(token_where(state, "visible] value 18"), "") << state.dump();
    // Beyond the slider's end it stops at its end, as dragging it would.
    auto const beyond = call("set_value", {{"pid", example.pid}, {"element_token", token_where(state, "slider")}, {"value", "99"}});
    EXPECT_FALSE(beyond.said.is_error) << beyond.said.text;
    EXPECT_NE(token_where(state_where("visible] value 20"), "visible] value 20"), "");

    // Each item opens the next: "Line" opens its menu, whose items appear once it is drawn.
    EXPECT_EQ(call("invoke_menu", {{"pid", example.pid}, {"path", {"Line", "Clear"}}}).said.text, "Chose Clear.");
    // Called with held false: waits until no line has the typed text any more, then checks that
    // same state.
    EXPECT_EQ(token_where(state_where("text \"tide\"", false), "text \"tide\""), "") << "the field was cleared";
    EXPECT_EQ(call("invoke_menu", {{"pid", example.pid}, {"path", {"Line", "Keep"}}}).said.text, "Chose Keep.");
    // Counts on from the two lines kept before, so Clear emptied the field and left the kept lines
    // alone.
    EXPECT_NE(token_where(state_where("\"3 lines kept\""), "\"3 lines kept\""), "");
    // This path goes wrong at its second name and the next at its only one; both give the same
    // code.
    EXPECT_EQ(failure_code("invoke_menu", {{"pid", example.pid}, {"path", {"Line", "Shout"}}}), "element_not_found");
    EXPECT_EQ(failure_code("invoke_menu", {{"pid", example.pid}, {"path", {"Page"}}}), "element_not_found");
}

// A long list of our kit's rows is read whole, the rows scrolled out of sight too, and a row's
// control is acted on by its token.
TEST_F(DriverAccessibility, ReadsALongListOfOurKitWhole)
{
    auto const list = started({fs::absolute(test_paths::checkout_path(CHAPTER_LIST)).string(), "--chapters", "100"});
    auto const state_where = [&](std::string_view line_holds) {
        Json state;
        for (int i = 0; i < 200 && token_where(state, line_holds).empty(); ++i) {
            std::this_thread::sleep_for(50ms);
            if (!call("list_windows", {{"pid", list.pid}}).structured["windows"].empty()) {
                state = call("get_window_state", {{"pid", list.pid}}).structured;
            }
        }
        return state;
    };
    // Waits for the last chapter, so that the state holds the whole list and not its first rows
    // alone.
    auto state = state_where("check box \"Chapter 100 drafted\"");
    // The frame and three controls a chapter.
    ASSERT_EQ(state["elements"].size(), 301u) << state.dump();
    // The states have visible but not showing, which the slider of our own window does have: this
    // row is scrolled out of sight and is in the tree all the same. With the check box waited for
    // above and the button below, these are the row's three controls.
    EXPECT_NE(token_where(state, "entry \"Chapter 100 title\" [editable,enabled,focusable,sensitive,single-line,visible,selectable-text] text \"Chapter 100\""), "")
        << state.dump();
    EXPECT_NE(token_where(state, "push button \"Open chapter 100\""), "");

    auto const drafted = token_where(state, "check box \"Chapter 1 drafted\"");
    EXPECT_EQ(call("click", {{"pid", list.pid}, {"element_token", drafted}}).said.text, "Pressed the element.");
    state = state_where("check box \"Chapter 1 drafted\" [checked,");
    EXPECT_NE(token_where(state, "check box \"Chapter 1 drafted\" [checked,"), "") << state.dump();
    EXPECT_EQ(token_where(state, "check box \"Chapter 2 drafted\" [checked,"), "") << "only the chapter pressed changed";

    // A row scrolled out of the list's view is not pressed by a click beside the list, nor
    // reported pressed.
    auto const out_of_view = token_where(state, "check box \"Chapter 90 drafted\"");
    // The element is in the tree and its token resolves, but no point of it is in view to be
    // pressed. The call must say so and not answer as if it had pressed.
    EXPECT_EQ(failure_code("click", {{"pid", list.pid}, {"element_token", out_of_view}}), "not_accessible");
    state = call("get_window_state", {{"pid", list.pid}}).structured;
    // Both searches look at the same snapshot and give the first match, so equal tokens mean that
    // the first checked box is still that of chapter 1.
    EXPECT_EQ(token_where(state, "[checked,"), token_where(state, "check box \"Chapter 1 drafted\" [checked,")) << state.dump();
}

// The same pixels by shared memory, where the server offers it, and by GetImage where it does not.
TEST(DriverPictures, SharedMemoryElseGetImage)
{
    // The second pass starts a server without the extension. Both passes go through the same
    // checks, so the two ways of reading pixels must agree on every value tested.
    for (bool const shared : {true, false}) {
        SCOPED_TRACE(shared ? "MIT-SHM" : "GetImage");
        vorn_linux::testing::PrivateXServer server("320x240x24", shared ? std::vector<std::string>{}
                                                                         : std::vector<std::string>{"-extension", "MIT-SHM"});
        ASSERT_NE(server.connection(), nullptr);
        ::setenv("DISPLAY", server.display().c_str(), 1);
        painted_window(server.connection(), 10, 20, 100, 50, 0xc0564a, ::getpid(), "red");
        painted_window(server.connection(), 60, 40, 80, 120, 0x4a7bd0, ::getpid(), "blue");
        auto display = Display::open();
        ASSERT_NE(display, nullptr);
        // Makes sure that the pass takes the way it is named for; otherwise both could go the same
        // way and still show the right pixels.
        EXPECT_EQ(display->shares_memory(), shared);
        auto const picture = display->picture({0, 0, 320, 240});
        ASSERT_TRUE(picture);
        // Packs a pixel as 0xRRGGBB, the form in which the windows' colours are given: the bytes
        // c0, 56 and 4a become 0xc0564a.
        auto const at = [&](std::uint32_t x, std::uint32_t y) {
            auto const* p = picture->rgb.data() + (std::size_t(y) * picture->width + x) * 3;
            return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        };
        EXPECT_EQ(at(12, 22), 0xc0564au);
        EXPECT_EQ(at(100, 100), 0x4a7bd0u) << "the window above";
        EXPECT_EQ(at(300, 230), 0x000000u) << "the root";
        // A rectangle reaching off the screen is cut to it, by either way.
        auto const corner = display->picture({300, 220, 100, 100});
        ASSERT_TRUE(corner);
        // Of the 100 by 100 asked for, 320 - 300 = 20 columns and 240 - 220 = 20 rows lie on the
        // screen.
        EXPECT_EQ(std::pair(corner->width, corner->height), std::pair(20u, 20u));
    }
}

TEST(DriverProcess, CommandLineAndDisplayAreCheckedBeforeAnySocket)
{
    auto const folder = fs::temp_directory_path() / ("driver-process-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto const socket = folder / "driver.sock";
    auto const driver = fs::absolute(test_paths::checkout_path(CUA_DRIVER)).string();
    // Runs the driver through a shell with an empty environment, except for DISPLAY when asked, so
    // that nothing set by the test decides the outcome. The driver's path is absolute because PATH
    // is gone as well. Gives the exit status, or -1 if the command did not exit normally. Each run
    // overwrites err with its own messages.
    auto const status_of = [&](std::vector<std::string> argv, bool display) {
        auto command = "env -i " + std::string(display ? "DISPLAY=:0 " : "") + driver;
        for (auto const& a : argv) {
            command += " '" + a + "'";
        }
        // Input comes from /dev/null, so a driver that reads it meets the end at once and does not
        // wait on the test's own input.
        command += " </dev/null 2>'" + (folder / "err").string() + "'";
        int const status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Status 2 goes with the usage text, for a command line that is not accepted; 1 is for one
    // that is accepted but cannot be carried out.
    EXPECT_EQ(status_of({"--help"}, true), 2);
    EXPECT_NE(driver_test_file(folder / "err").find("usage: cua-driver serve"), std::string::npos);
    EXPECT_EQ(status_of({"serve", "--embedded", "--parent-liveness-stdio", "--no-permissions-gate", "--permission-mode", "standard",
                         "--host-bundle-id", "orlith", "--socket", socket.string()},
                        false),
              1);
    // Compares all of the error output, so the missing display must be the one complaint and the
    // long command line must have been accepted.
    EXPECT_EQ(driver_test_file(folder / "err"), "cua-driver: no X display\n");
    // A start that fails for want of a display must leave no socket behind that a client could
    // take for a running driver.
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_EQ(status_of({"mcp", "--embedded", "--host-bundle-id", "orlith", "--socket", socket.string()}, false), 1)
        << "a proxy without its daemon";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace computer::driver
