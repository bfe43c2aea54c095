#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one tool gives back: its text, at most one picture and the structured content the host
// reads ("snapshot_id", "pid", "code"). A failure is an outcome too: the host quotes its first
// line to the writer and tells the cases apart by its code.
namespace computer::driver {

enum class Code {
    invalid_arguments,
    app_not_found,
    window_not_found,
    stale_snapshot,
    element_not_found,
    not_accessible,
    orlith_itself,
    unsupported,
    timed_out,
};

// A tool's failure: the code and one sentence for the writer, then any detail on later lines.
struct Failure {
    Code code;
    std::string sentence;
};

struct Outcome {
    std::string text;
    // The picture's PNG bytes.
    std::optional<std::vector<std::uint8_t>> png;
    // A JSON object's text, as `content` (answers.h) writes it.
    std::string structured = "{}";
    bool is_error = false;

    static Outcome of(Failure const& failure);
};

inline constexpr std::string_view orlith_itself_sentence = "That is Orlith itself; use Orlith's own actions there.";

}  // namespace computer::driver
