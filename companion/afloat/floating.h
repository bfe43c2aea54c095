#pragma once

#include <optional>
#include <utility>

#include "vorn/app/app.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// Whether the companion floats over other applications: the writer's "Stay on top" choice, and
// the floating window while it is open (one at a time).
namespace workspace::vael::afloat {

class Overlay;

// The companion's floating window, recorded once it opened.
struct Afloat {
    vorn::AnyWindowHandle window;
    vorn::WeakEntity<Overlay> overlay;
    // The window's place on its display.
    vorn::Point<vorn::Pixels> origin;
    // Where the figure's anchor rests in the window.
    vorn::Point<vorn::Pixels> perch;
};

class Floating {
public:
    // The writer's "Stay on top" choice.
    [[nodiscard]] bool stays_on_top() const { return stays_on_top_; }
    void stay_on_top(bool on) { stays_on_top_ = on; }
    // The floating window; none while the companion is in the main window.
    [[nodiscard]] Afloat const* window() const { return afloat_ ? &*afloat_ : nullptr; }
    [[nodiscard]] bool afloat() const { return afloat_.has_value(); }
    // The floating window opened (none was open).
    void opened(Afloat floating) { afloat_ = std::move(floating); }
    // Floating ends: the window it had, to close; none when it was not afloat.
    std::optional<Afloat> land() { return std::exchange(afloat_, std::nullopt); }

private:
    friend struct ::workspace::vael::VaelTestView;

    bool stays_on_top_ = true;
    std::optional<Afloat> afloat_;
};

}  // namespace workspace::vael::afloat
