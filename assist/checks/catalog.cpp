// The five editorial checks and their names.

#include "assist/checks/catalog.h"

namespace assist::checks::catalog {

namespace {

// Backs the check accessors with one fixed table. A check's enum value is the index of its row, so
// the rows must stay in the order of the enum in the header.
struct Entry {
    std::string_view wire;
    std::string_view label;
    std::string_view target;
    std::uint8_t tone;
};

constexpr std::array<Entry, 5> entries{{
    {"critical_mistakes", "Fix critical mistakes", "editor.checks.run.critical_mistakes", 0},
    {"accuracy_clarity", "Improve accuracy and clarity", "editor.checks.run.accuracy_clarity", 1},
    {"word_choice", "Tighten word choice", "editor.checks.run.word_choice", 2},
    {"dialogue_transitions", "Smooth dialogue transitions", "editor.checks.run.dialogue_transitions", 2},
    {"character_perspective", "Clarify character perspectives", "editor.checks.run.character_perspective", 2},
}};

}  // namespace

std::optional<Check> Check::of(std::string_view wire)
{
    // The whole text must match, case included: "word_choice" gives the third row's check, while
    // "Word_Choice" or an empty text gives none.
    for (auto const check : all) {
        if (entries[check.value()].wire == wire) {
            return check;
        }
    }
    return std::nullopt;
}

// Value 1 reads the second row, "accuracy_clarity"; the accessors index without a bounds check, so
// a new enumerator needs a row too.
std::string_view Check::wire() const { return entries[value_].wire; }
std::string_view Check::label() const { return entries[value_].label; }
std::string_view Check::target() const { return entries[value_].target; }
std::uint8_t Check::tone() const { return entries[value_].tone; }

}  // namespace assist::checks::catalog
