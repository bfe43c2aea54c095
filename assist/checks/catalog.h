#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The five editorial checks the writer runs on a page, in the panel's order.
namespace assist::checks::catalog {

class Check {
public:
    enum Value : std::uint8_t {
        CriticalMistakes = 0,
        AccuracyClarity = 1,
        WordChoice = 2,
        DialogueTransitions = 3,
        CharacterPerspective = 4,
    };

    constexpr Check(Value value) : value_(value) {}

    // The category of a wire value, compared exactly; none for any other text.
    static std::optional<Check> of(std::string_view wire);

    constexpr Value value() const { return value_; }
    // Sent in requests and read from issues and outcomes; also the panel row's id.
    std::string_view wire() const;
    std::string_view label() const;
    // The companion target of the panel's row.
    std::string_view target() const;
    // The annotation's colour family in the editor: 0, 1 or 2.
    std::uint8_t tone() const;

    constexpr bool operator==(Check const&) const = default;

private:
    Value value_;
};

inline constexpr std::array<Check, 5> all{Check::CriticalMistakes, Check::AccuracyClarity, Check::WordChoice,
                                          Check::DialogueTransitions, Check::CharacterPerspective};

}  // namespace assist::checks::catalog
