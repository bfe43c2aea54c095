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
#include "companion/kept_settings.h"
#include "companion/recap/visits.h"

// Where the writer left off: this computer keeps when the writer was last at each project, and a
// writer back after a long time away hears a recap of the end of the page.
namespace workspace::vael::recap {

inline constexpr std::string_view log_target = "workspace::vael::recap";
inline constexpr std::string_view last_seen_key = "orlith.vael-last-seen";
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

// The kept visits; empty when nothing could be read (logged).
std::map<std::string, std::uint64_t> last_seen(kept_settings::Read const& read);

}  // namespace workspace::vael::recap
