#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "theme/preference.h"
#include "ui/icon/icon_name.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"

namespace workspace::settings::preferences {
class Preferences;
}

// The Theme row's three-way switch: a highlight that slides to the pressed option, a sun or a moon
// rising out of it, and the choice applied a moment after the press, so that a quick second press
// is the one that counts.
namespace workspace::settings::preferences::theme_control {

struct ThemeOption {
    std::string_view label;
    theme::ThemePreference preference;
    ui::icon::IconName icon;
    float icon_size;          // rems
    std::string_view glyph;   // what rises out of it; empty for none
};

inline constexpr std::array<ThemeOption, 3> options{{
    {"Light", theme::ThemePreference::Light, ui::icon::IconName::SunSmall, 0.8125f, "\u2600\uFE0F"},
    {"Dark", theme::ThemePreference::Dark, ui::icon::IconName::Moon, 0.75f, "\U0001F319"},
    {"System", theme::ThemePreference::System, ui::icon::IconName::Laptop, 0.8125f, ""},
}};

inline constexpr std::chrono::milliseconds apply_delay{240};
inline constexpr std::chrono::milliseconds burst_life{1400};
inline constexpr std::chrono::milliseconds slide_time{260};

struct Burst {
    std::chrono::duration<float> duration;
    std::string_view glyph;
    std::uint64_t key = 0;
    float position = 0.0f;  // of the option's width
    float rise = 0.0f;      // px
    theme::ThemePreference option;
};

// The xorshift64 generator the bursts are drawn with (shifts 13, 7, 17).
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    // The next fraction in [0, 1), from the state's top 24 bits.
    float next();

private:
    std::uint64_t state_;
};

// A fresh odd seed from the kernel's random source.
std::uint64_t fresh_seed();

// One or two glyphs for a press on `option`, at least 0.2 of the width apart; each takes the next
// key from `next_key`.
std::vector<Burst> make_bursts(std::uint64_t seed, ThemeOption const& option, std::uint64_t& next_key);

class ThemeControl {
public:
    // The option shown as current: the pressed one until it is applied, else the theme's.
    theme::ThemePreference shown(vorn::App const& app) const;

    void press(ThemeOption const& option, vorn::Context<Preferences>& cx);

    std::vector<Burst> const& bursts() const { return bursts_; }
    std::optional<theme::ThemePreference> pending() const { return pending_; }
    std::uint64_t indicator_key() const { return indicator_key_; }
    std::optional<theme::ThemePreference> indicator_from() const { return indicator_from_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Preferences>& cx) const;

private:
    void burst(ThemeOption const& option, vorn::Context<Preferences>& cx);
    void choose(ThemeOption const& option, vorn::Context<Preferences>& cx);
    vorn::AnyElement render_option(ThemeOption const& option, std::size_t position, float width, vorn::Window& window,
                                   vorn::Context<Preferences>& cx) const;

    std::vector<Burst> bursts_;
    std::optional<theme::ThemePreference> indicator_from_;
    std::uint64_t indicator_key_ = 0;
    std::optional<vorn::Task<void>> choosing_;
    std::optional<vorn::Task<void>> clearing_;
    std::uint64_t next_key_ = 0;
    std::optional<theme::ThemePreference> pending_;
};

}  // namespace workspace::settings::preferences::theme_control
