#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "util/shared_string.h"

namespace workspace::vael::guidance::demonstration {

// Whether a press clicks: any always; on and off only when the control is not so already.
enum class Wanted : std::uint8_t { off, on, any };

// Controls the acts name without spelling their ids.
enum class Named : std::uint8_t { CreateProject, Profile, Checks, CriticalMistakes, Outline, OutlineSettings, FlowOption, Caret };
std::string_view target(Named named);

// Rewrite's menus under its Define control.
enum class RewriteMenu : std::uint8_t { Polish, Deepen, Enhance };
std::string_view target(RewriteMenu menu);

// The controls a demonstration may press by id, and whether one is among them.
bool allowed(std::string_view id);
// The control of a Rewrite option; none for a key outside the fourteen.
std::optional<std::string_view> rewrite_option_target(std::string_view key);
bool is_caret_suggestion(std::string_view id);

// One thing a demonstration does.
struct Act {
    struct Library {};
    struct Preferences {};
    struct Profile {};
    struct Models {};
    struct Canvas {};
    struct Project {};
    struct Press {
        std::string_view id;
        Wanted wanted = Wanted::any;
    };
    struct Select {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        bool animated = true;
    };
    struct RewriteOption {
        std::string_view key;
    };
    struct Suggestion {
        util::SharedString id;
    };
    std::variant<Library, Preferences, Profile, Models, Canvas, Project, Named, Press, Select, RewriteMenu, RewriteOption,
                 Suggestion>
        value;
};

}  // namespace workspace::vael::guidance::demonstration
