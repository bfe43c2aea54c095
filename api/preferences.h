#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The account's preferences document: a revision, the settings panes' UI state and the switch that
// lets the companion keep story notes.
namespace api::preferences {

// The UI state: named entries in the order received, each value as compact JSON text (the panes
// that own an entry read and write its value).
using UiState = std::vector<std::pair<std::string, std::string>>;

struct Preferences {
    std::uint64_t revision = 0;
    UiState ui_state;
    bool vael_story_memory = true;
    friend bool operator==(Preferences const&, Preferences const&) = default;
};

struct PreferencesReply {
    std::optional<Preferences> preferences;
};

// The one field a write changes.
struct UiStateField {
    UiState ui_state;  // the whole object as it is to be stored
};
struct StoryMemoryField {
    bool vael_story_memory = true;
};

// A new random UUID (version 4) in lower-case hyphenated form.
std::string new_mutation_id();

}  // namespace api::preferences
