#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "assist/caret/plan.h"
#include "assist/caret/proximity.h"
#include "vorn/base/runtime.h"
#include "vorn/input/action.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// What the continuation draws at the caret: the trigger, the intents menu, the spinner, the
// failure pill, the caret's look, and the preview's action rows.
namespace assist::caret::view {

struct ChooseIntent : vorn::TypedAction<ChooseIntent> {
    static constexpr std::string_view action_name = "caret_assist::ChooseIntent";
    static constexpr std::string_view documentation = "Chooses an intent from the menu.";
    // Only the menu dispatches it: a key binding could not say which intent.
    static constexpr bool json_buildable = false;
    explicit ChooseIntent(std::uint8_t intent) : intent(intent) {}
    std::uint8_t intent = 0;
    bool operator==(ChooseIntent const& other) const { return intent == other.intent; }
};

struct OpenVoiceSettings : vorn::TypedAction<OpenVoiceSettings> {
    static constexpr std::string_view action_name = "caret_assist::OpenVoiceSettings";
    static constexpr std::string_view documentation = "Opens Voice & Style from the menu.";
};

void register_actions();

// One row of an intent set.
struct IntentRow {
    std::string_view label;
    std::uint8_t intent;
};

// The rows of each set, in menu order.
std::span<IntentRow const> intent_rows(plan::IntentSet set);

// 0 idle, 1 near, 2 ready (the trigger shows), 3 the menu is open.
std::uint8_t look_level(bool can_open, bool menu_open, proximity::Pointer const& pointer, proximity::Point centre);

// The caret look's measures at one level, `height` the overlay's and `rem` the rem size in px.
struct Look {
    float width = 0.0f;
    float height = 0.0f;
    float glow_opacity = 0.0f;
    float glow_size = 0.0f;
    bool operator==(Look const&) const = default;
};
Look look_of(std::uint8_t level, float height, float rem);
Look between(Look const& from, Look const& to, float progress);
// The look's motion curve at `progress`.
float curve(float progress);
// The resting bar's opacity `seconds` after its last change: out over half a second, back in over
// the next.
float pulse(double seconds);
// The least change of the bar's opacity a frame of the pulse draws: a tenth of its strength. The
// fades' steep middles move a fifth to a quarter each redraw tick, so the slow ends stepping by a
// tenth look no coarser than the rest of the fade, while each of the pulse's steps wakes an idle
// window and presents (a sixteenth drew a quarter more of them).
inline constexpr float pulse_step = 1.0f / 10.0f;
// How long after a frame drawn `seconds` after the last change the bar's next frame is due: the
// first multiple of the redraw tick by which the pulse has moved by `pulse_step`. The fades' slow
// ends then draw a frame now and then rather than one each tick, and an idle page costs the frames
// its caret needs.
std::chrono::milliseconds pulse_wait(double seconds);
// The resting bar's pulse as a frame drew it: since when it pulses, its phase then, and whether the
// look was at rest (no transition of width or glow under way), when the window can show the pulse's
// next steps without building frames for them.
struct Pulse {
    vorn::Instant since{};
    double seconds = 0.0;
    bool resting = false;
};

// The caret look's transition state, kept by the window under the overlay.
struct LookChange {
    vorn::Instant at{};
    std::uint8_t from = 0;
    std::uint8_t to = 0;
};
inline constexpr std::chrono::milliseconds look_transition{180};

// The look's transition progress at `now`, and whether frames are still wanted.
struct Progress {
    float value = 1.0f;
    bool animating = false;
};
Progress progress(LookChange const& change, vorn::Instant now, bool instant);

}  // namespace assist::caret::view
