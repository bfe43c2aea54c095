#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/instant.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/local/local_store.h"

// Where the writer left off: this computer keeps when the writer was last at each project, and a
// writer back after a long time away hears a recap of the end of the page.
namespace workspace::vael::recap {

inline constexpr std::string_view log_target = "workspace::vael::recap";
inline constexpr std::string_view last_seen_key = "orlith.vael-last-seen";
// Only this many projects keep their time, the latest ones.
inline constexpr std::size_t kept_projects = 200;
// A visit more than this long after the last one is a return.
inline constexpr std::uint64_t away_ms = 28'800'000;
// The page's tail the recap is made from, in Unicode scalar values.
inline constexpr std::size_t tail_characters = 4000;
// The kept time advances at most this often within a visit.
inline constexpr auto note_every = std::chrono::seconds(60);

struct Visit {
    // When the writer was last at the project before this visit; none when this computer kept no time.
    std::optional<std::uint64_t> kept_time;
    std::string project;
};

struct Recap {
    std::string project;
    util::SharedString text;  // never blank
};

struct Request {
    bool asked = false;
    // Dropping it cancels the exchange.
    vorn::Task<void> task;
};

struct WhereWasI {
    std::optional<Visit> visit;
    bool offered = false;
    std::optional<Recap> recap;
    std::optional<runtime::Instant> noted_at;
    std::optional<Request> request;

    // The recap when it was made for the project of the current visit.
    Recap const* for_visit() const;
};

// Milliseconds since the Unix epoch, 0 before it.
std::uint64_t epoch_ms(std::chrono::system_clock::time_point when);
// Whether `now` lies more than eight hours after the kept time; a kept time after now is no time away.
bool away(std::uint64_t kept, std::uint64_t now);
// The last `tail_characters` scalar values of the text (all of it when shorter).
std::string tail(std::string_view text);

// The kept visits; empty when nothing could be read (logged).
std::map<std::string, std::uint64_t> last_seen(local::LocalStore const& store);
// The kept visits as compact JSON once `project` was seen at `now`: newest first, at most 200.
std::string seen_at(std::map<std::string, std::uint64_t> const& kept, std::string const& project, std::uint64_t now);

}  // namespace workspace::vael::recap
