#pragma once

// The window's title names where the writer is, innermost first, as desktop applications do:
// "Chapter One: The Harbour — The Salt Road — Orlith". The desktop's window list and assistive
// technology (the title is the name of the window's accessibility root) both read it.

#include <span>
#include <string>
#include <string_view>

namespace vorn {
class Window;
}

namespace ui::window_title {

inline constexpr std::string_view application = "Orlith";

// The places joined by " — ", then the application's name; empty places are left out.
std::string compose(std::span<std::string_view const> where);

// Gives the window `title` when it has another one, and asks for a frame, so that the tree the
// next frame builds carries it.
void show(vorn::Window& window, std::string title);

}  // namespace ui::window_title
