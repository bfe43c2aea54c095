#pragma once

#include <optional>
#include <span>
#include <string>

#include "ui/vael_target.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/navigation/place.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace
namespace workspace::vael {
class Vael;
}  // namespace workspace::vael

// Showing the writer the control that leads where the companion goes: the figure walks to it and
// the pointer hovers it. It never clicks, and never takes a control only the writer may press.
namespace workspace::vael::opening {

// The on-screen control that leads to a place: a companion target and the project or page it
// stands for; `bounds` once it was found on screen.
struct Opener {
    std::string id;
    std::optional<std::string> key;
    vorn::Bounds<vorn::Pixels> bounds{};
};

// How long the press waits for the figure, looks between, and hovers the control.
inline constexpr std::chrono::milliseconds arrival_limit{1500};
inline constexpr std::chrono::milliseconds arrival_poll{16};
inline constexpr std::chrono::milliseconds hover{180};

// The first target drawn with the opener's id and key whose centre lies inside the viewport;
// never a target that only the writer may press.
std::optional<vorn::Bounds<vorn::Pixels>> on_screen(std::span<ui::vael_target::Drawn const> drawn, Opener const& opener,
                                                     vorn::Size<vorn::Pixels> viewport);

// The control to press for going from `current` to `target`, before it is looked for on screen;
// `recent` is the fallback when the project's card is not drawn.
struct Choice {
    std::optional<Opener> first;
    std::optional<Opener> fallback;
};
Choice choose(navigation::Place const& current, navigation::Place const& target);

// Walks the figure to the control, hovers it for a moment and puts the pointer back.
vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>> press(std::optional<vorn::Entity<Vael>> companion,
                                                                          Opener opener, vorn::Window& window,
                                                                          vorn::Context<Workspace>& cx);

// Sends the figure towards the control when the window is in front and the control is on screen;
// the companion then, else none.
std::optional<vorn::Entity<Vael>> press_control(Opener const& opener, Workspace& workspace, vorn::Window& window,
                                                vorn::Context<Workspace>& cx);

}  // namespace workspace::vael::opening
