// The application's helper programs and the title bar's buttons as the desktop lists them.

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vorn/platform/app_paths.h"
#include "vorn/platform/window_buttons.h"

namespace vorn {
namespace {

TEST(AuxiliaryExecutable, OnlyAnExecutableFileNamedBesideTheProgram)
{
    // The process id in the name keeps test processes that share the temporary directory out of
    // each other's files.
    auto const directory = std::filesystem::path(::testing::TempDir()) / ("aux-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory / "folder");
    std::ofstream(directory / "helper") << "#!/bin/sh\n";
    std::ofstream(directory / "notes.txt") << "words\n";
    // The modes are set explicitly because a file created through ofstream gets no execute bit,
    // and that bit is the only difference in kind between "helper" and "notes.txt" here.
    chmod((directory / "helper").c_str(), 0755);
    chmod((directory / "notes.txt").c_str(), 0644);
    // A helper one level up: reaching it by "../" must fail even though it exists.
    std::ofstream(directory.parent_path() / "outside") << "#!/bin/sh\n";
    chmod((directory.parent_path() / "outside").c_str(), 0755);

    EXPECT_EQ(auxiliary_executable_path(directory, "helper"), directory / "helper");

    struct Case {
        char const* name;
        char const* error;
    };
    // Two kinds of failure are told apart by their text. The first three are plain names that fail
    // on what is found: nothing, a file without the execute bit, a directory. The others are
    // refused for the name itself, which the error quotes. "/bin/sh" matters because joining an
    // absolute path onto a directory with std::filesystem replaces the directory.
    for (auto const& c : {Case{"missing", "resource not found"}, Case{"notes.txt", "resource not found"},
                          Case{"folder", "resource not found"},
                          Case{"../outside", "not the name of a helper program: \"../outside\""},
                          Case{"..", "not the name of a helper program: \"..\""},
                          Case{".", "not the name of a helper program: \".\""},
                          Case{"", "not the name of a helper program: \"\""},
                          Case{"/bin/sh", "not the name of a helper program: \"/bin/sh\""},
                          Case{"folder/helper", "not the name of a helper program: \"folder/helper\""}}) {
        auto found = auxiliary_executable_path(directory, c.name);
        // This must stop the test rather than only record a failure, since the next line reads
        // error(), which needs a failed result.
        ASSERT_FALSE(found) << c.name;
        EXPECT_EQ(found.error().chain_text(), c.error) << c.name;
    }
    // A NUL would end the name early for the system, leaving "helper" found by another name.
    EXPECT_FALSE(auxiliary_executable_path(directory, std::string_view("helper\0x", 8)));
    std::filesystem::remove_all(directory);
    // This file lies beside the test's own directory, so remove_all above does not reach it.
    std::filesystem::remove(directory.parent_path() / "outside");
}

TEST(WindowButtonLayout, TheDesktopsLayoutReadsIntoSidesAndUnknownNamesPassOver)
{
    using enum WindowButton;
    struct Case {
        char const* text;
        std::optional<WindowButtonLayout> layout;
    };
    // The colon splits left from right, and text without one is all left. Both "appmenu" and
    // "menu" read as Menu, while "spacer" and "icon" are dropped and the rest keep their order. A
    // button counts once: in "close:close,maximize" the left side takes Close, leaving Maximize on
    // the right. Empty text is a valid layout without buttons, but a second colon gives no layout
    // at all.
    for (auto const& c : {
             Case{"appmenu:minimize,maximize,close", WindowButtonLayout{{Menu}, {Minimize, Maximize, Close}}},
             Case{"close,minimize,maximize:", WindowButtonLayout{{Close, Minimize, Maximize}, {}}},
             Case{":close", WindowButtonLayout{{}, {Close}}},
             Case{"menu:spacer,minimize,icon,close", WindowButtonLayout{{Menu}, {Minimize, Close}}},
             Case{" close , minimize :", WindowButtonLayout{{Close, Minimize}, {}}},
             Case{"close", WindowButtonLayout{{Close}, {}}},
             Case{"close:close,maximize", WindowButtonLayout{{Close}, {Maximize}}},
             Case{"", WindowButtonLayout{}},
             Case{":", WindowButtonLayout{}},
             Case{"close:minimize:maximize", std::nullopt},
         }) {
        EXPECT_EQ(parse_window_button_layout(c.text), c.layout) << c.text;
    }
    // The default has its three buttons on the right, so it differs from the empty layout that ""
    // reads into.
    EXPECT_EQ(default_window_button_layout(), (WindowButtonLayout{{}, {Minimize, Maximize, Close}}));
}

}  // namespace
}  // namespace vorn
