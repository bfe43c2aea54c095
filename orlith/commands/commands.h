#pragma once

#include <string_view>

#include "vorn/input/action.h"

namespace vorn {
class App;
}

// The application's own commands. Quit, the hiding commands and the two web pages are handled for
// the whole application; closing, minimising, zooming, full screen and About act on the main
// window in focus, whose root element handles them.
namespace orlith {

struct Quit : vorn::TypedAction<Quit> {
    static constexpr std::string_view action_name = "orlith::Quit";
};
struct CloseWindow : vorn::TypedAction<CloseWindow> {
    static constexpr std::string_view action_name = "orlith::CloseWindow";
    static constexpr std::string_view documentation = "Closes the window once its edits are saved.";
};
struct Hide : vorn::TypedAction<Hide> {
    static constexpr std::string_view action_name = "orlith::Hide";
    static constexpr std::string_view documentation = "Hides Orlith's windows (macOS).";
};
struct HideOthers : vorn::TypedAction<HideOthers> {
    static constexpr std::string_view action_name = "orlith::HideOthers";
    static constexpr std::string_view documentation = "Hides the other applications' windows (macOS).";
};
struct ShowAll : vorn::TypedAction<ShowAll> {
    static constexpr std::string_view action_name = "orlith::ShowAll";
    static constexpr std::string_view documentation = "Shows every application's windows again (macOS).";
};
struct Minimize : vorn::TypedAction<Minimize> {
    static constexpr std::string_view action_name = "orlith::Minimize";
};
struct Zoom : vorn::TypedAction<Zoom> {
    static constexpr std::string_view action_name = "orlith::Zoom";
    static constexpr std::string_view documentation = "Zooms the window to fill the screen, or back.";
};
struct ToggleFullScreen : vorn::TypedAction<ToggleFullScreen> {
    static constexpr std::string_view action_name = "orlith::ToggleFullScreen";
};
struct About : vorn::TypedAction<About> {
    static constexpr std::string_view action_name = "orlith::About";
    static constexpr std::string_view documentation = "Shows Orlith's name and version.";
};
struct OpenHelp : vorn::TypedAction<OpenHelp> {
    static constexpr std::string_view action_name = "orlith::OpenHelp";
};
struct ContactSupport : vorn::TypedAction<ContactSupport> {
    static constexpr std::string_view action_name = "orlith::ContactSupport";
};

namespace commands {

inline constexpr std::string_view help_address = "https://orlith.app/";
inline constexpr std::string_view support_address = "https://orlith.app/support";

// Makes the commands' names known to the action registry.
void register_actions();

// The application-wide handlers, in their order: Quit, Hide, HideOthers, ShowAll, OpenHelp,
// ContactSupport; then the application's own key bindings, after those of the kits.
void init(vorn::App& app);

// Quitting closes each main window as its close button would, once the current updates are done:
// a window whose open page still saves stays until the workspace has left (or the closing bound
// has passed), and the application ends with its last window. Other windows are not touched.
void quit(vorn::App& app);

}  // namespace commands
}  // namespace orlith
