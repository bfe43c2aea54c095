#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "vorn/window_input/tests/scripted_input.h"
#include "vorn_linux/input_method/xim_input_method.h"
#include "vorn_linux/keyboard/tests/x11/keyboard_fixture.h"

extern char** environ;

// xcb-imdkit keeps each forwarded key event and the connection's own records past the connection's
// end; those are its leaks, not ours.
extern "C" char const* __lsan_default_suppressions() { return "leak:libxcb-imdkit.so\n"; }

namespace vorn_linux::testing {
namespace {

namespace fs = std::filesystem;

// uim's XIM bridge as the input method server, with its Korean input method: uim reads its list of
// input methods from its script folder, so the test gives it a folder of its own that lists it.
class UimServer {
public:
    explicit UimServer(std::string const& display)
    {
        folder_ = fs::temp_directory_path() / ("orlith-uim-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        for (auto const& entry : fs::directory_iterator("/usr/share/uim")) {
            auto const name = entry.path().filename();
            if (name != "installed-modules.scm" && name != "loader.scm") {
                fs::create_symlink(entry.path(), folder_ / name);
            }
        }
        std::string const reg = "uim-module-manager --register byeoru --path " + folder_.string() + " >/dev/null 2>&1";
        registered_ = std::system(reg.c_str()) == 0;
        // uim-xim switches to the client's locale (en_US.UTF-8), which the machine need not have
        // built: the test builds it into a folder of its own.
        std::string const locales = (folder_ / "locales").string();
        std::string const build_locale = "localedef -i en_US -f UTF-8 " + locales + "/en_US.UTF-8 >/dev/null 2>&1";
        fs::create_directories(locales);
        registered_ = registered_ && std::system(build_locale.c_str()) == 0;
        std::string const locpath = "LOCPATH=" + locales;
        std::string const scm = "LIBUIM_SCM_FILES=" + folder_.string();
        std::string const display_var = "DISPLAY=" + display;
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) {
            std::string_view const entry(*e);
            if (!entry.starts_with("DISPLAY=") && !entry.starts_with("LIBUIM_SCM_FILES=") &&
                !entry.starts_with("LC_ALL=") && !entry.starts_with("LOCPATH=")) {
                env.push_back(*e);
            }
        }
        env.push_back(const_cast<char*>(scm.c_str()));
        env.push_back(const_cast<char*>(display_var.c_str()));
        env.push_back(const_cast<char*>(locpath.c_str()));
        env.push_back(const_cast<char*>("LC_ALL=en_US.UTF-8"));
        env.push_back(nullptr);
        char const* argv[] = {"uim-xim", "--engine=byeoru", nullptr};
        if (!registered_ ||
            posix_spawnp(&pid_, "uim-xim", nullptr, nullptr, const_cast<char**>(argv), env.data()) != 0) {
            pid_ = -1;
        }
    }
    ~UimServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(folder_);
    }
    bool started() const { return pid_ > 0; }

private:
    fs::path folder_;
    bool registered_ = false;
    pid_t pid_ = -1;
};

struct XimInputMethodTest : KeyboardFixture {
    std::unique_ptr<UimServer> uim;
    std::unique_ptr<XimConnection> xim;
    vorn::input_test::TextInputFixture text;
    std::unique_ptr<XimInputContext> context;
    std::vector<xcb_keysym_t> returned;

    void SetUp() override
    {
        KeyboardFixture::SetUp();
        uim = std::make_unique<UimServer>(server.display());
        ASSERT_TRUE(uim->started()) << "uim-xim did not start";
        ::setenv("XMODIFIERS", "@im=uim", 1);
        xim = XimConnection::open(c, 0);
        ::unsetenv("XMODIFIERS");
        ASSERT_TRUE(xim);
        context = std::make_unique<XimInputContext>(*xim, window, *text.platform, [this](xcb_key_press_event_t const& e) {
            if ((e.response_type & 0x7f) == XCB_KEY_PRESS) {
                returned.push_back(keyboard->keysym(e));
            }
        });
        context->focus_in();
        ASSERT_TRUE(pump_until([&] { return context->is_ready(); })) << "no input context from the server";
    }

    void TearDown() override
    {
        // The server's answers to what is still under way are read before the connection goes.
        context.reset();
        auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        pump_until([&] { return std::chrono::steady_clock::now() > until; });
        xim.reset();
    }

    // Runs the window's event handling until `done`, for at most ten seconds.
    template <typename F>
    bool pump_until(F done)
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            xcb_flush(c);
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                if (!xim->filter_event(event)) {
                    std::uint8_t const type = event->response_type & 0x7f;
                    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                        if (context) {
                            context->filter_key(*reinterpret_cast<xcb_key_press_event_t*>(event));
                        }
                    }
                }
                std::free(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void type(std::vector<std::uint8_t> const& keys)
    {
        for (auto key : keys) {
            xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(c);
    }
};

TEST_F(XimInputMethodTest, KeysTheServerDoesNotWantComeBackToTheWindow)
{
    // The Korean input is off until it is turned on: the server hands every key back.
    type({keys::a, keys::q});
    ASSERT_TRUE(pump_until([&] { return returned.size() == 2; }));
    EXPECT_EQ(returned, (std::vector<xcb_keysym_t>{'a', 'q'}));
    EXPECT_TRUE(text.script->calls.empty()) << "the server typed nothing itself";
}

}  // namespace
}  // namespace vorn_linux::testing
