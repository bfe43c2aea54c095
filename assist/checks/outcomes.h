#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assist/checks/catalog.h"
#include "realtime/checks/decode.h"

// How each check of a run ended, and whether a completion's account of it can be trusted.
namespace assist::checks::outcomes {

enum class Status : std::uint8_t { Completed = 0, Partial = 1, Failed = 2, Skipped = 3 };

// The wire value, also the word the panel and the notice show.
std::string_view word(Status status);

struct Outcome {
    Status status = Status::Completed;
    catalog::Check check = catalog::Check::CriticalMistakes;

    bool operator==(Outcome const&) const = default;
};

// The outcomes of a completion in arrival order when they are reliable for the categories
// requested; none when they are not.
std::optional<std::vector<Outcome>> reliable(realtime::checks::ChecksComplete const& complete,
                                             std::span<catalog::Check const> requested);

// The notice for reliable outcomes: none when every one completed.
std::optional<std::string> incomplete_notice(std::span<Outcome const> outcomes);

inline constexpr std::string_view unreliable_notice =
    "These results have no reliable completion details. Retained advice is available, but no category is marked "
    "complete. Select a check to run it again.";

}  // namespace assist::checks::outcomes
