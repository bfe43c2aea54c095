#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "realtime/tessaline/session.h"
#include "workspace/local/local_store.h"

// A planning run kept on this computer while it lasts: its operation id and when it started, under
// a key of the signed-in user and the project, so that the outline built again (after a restart
// too) follows the same run to its end while it is younger than two hours.
namespace workspace::outline::planning::recovery {

inline constexpr std::string_view log_target = "workspace::outline::planning::recovery";
// A run is followed again while it is at most this old, in milliseconds.
inline constexpr std::uint64_t age_limit_ms = 7'200'000;

struct KeptRun {
    std::string session_id;
    std::uint64_t started_at = 0;  // milliseconds since the Unix epoch

    bool operator==(KeptRun const&) const = default;
    // {"sessionId":…,"startedAt":…}, without blanks.
    std::string json() const;
    // The object in any key order (other keys skipped) or the array [sessionId, startedAt]; the
    // reader's error otherwise.
    [[nodiscard]] static std::expected<KeptRun, std::string> read(std::string_view text);
};

std::string key(std::string_view user_id, std::string_view project_id);

// The run to follow again, when `text` holds a readable, young enough record of an acceptable id.
std::optional<realtime::tessaline::SceneSession> session(std::string_view text, std::uint64_t now_ms);

// A run that can be followed again, with when it first started.
struct Resumable {
    realtime::tessaline::SceneSession session;
    std::uint64_t started_at = 0;
};

// Whether a run that started at `started_at` is past its age limit (or dated after) at `now_ms`.
bool expired(std::uint64_t started_at, std::uint64_t now_ms);

// The kept run of `key`, if one can be followed; a record that cannot is removed. Blocks on the
// store: run it on the background executor.
std::optional<Resumable> read(local::LocalStore const& store, std::string const& key, std::uint64_t now_ms);

// The system clock in milliseconds since the epoch: 0 before it, the largest value past it.
std::uint64_t now_ms(std::chrono::system_clock::time_point now);

}  // namespace workspace::outline::planning::recovery
