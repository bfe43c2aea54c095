// The kept times of the writer's last visits, and the small reckonings of a return.

#include <algorithm>
#include <utility>
#include <vector>

#include "api/json/writer.h"
#include "util/json.h"
#include "util/utf8.h"
#include "companion/recap/visits.h"

namespace workspace::vael::recap {

// Turns clock readings into stored milliseconds, judges whether a gap counts as a return, cuts the
// text a recap is made from, and converts the kept times between JSON and a map. `read_visits`
// takes back the text that `seen_at` writes; the map orders by id, so the newest-first order is
// worked out again at each write. Nothing here holds state or reads a clock: the time comes in as
// an argument.
std::uint64_t epoch_ms(std::chrono::system_clock::time_point when)
{
    auto const since = when.time_since_epoch();
    if (since.count() < 0) {
        return 0;
    }
    // A non-negative count of the clock's ticks always fits in unsigned milliseconds.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The first test guards the unsigned subtraction: with 5000 kept and 4000 now, the difference
// would wrap to a huge number and pass for a long absence. A gap of exactly `away_ms` is not yet a
// return.
bool away(std::uint64_t kept, std::uint64_t now) { return now > kept && now - kept > away_ms; }

std::string tail(std::string_view text)
{
    std::size_t count = 0;
    std::size_t at = text.size();
    while (at > 0 && count < tail_characters) {
        // Stepping back one byte at a time, the cut lands on a byte that starts a character. In
        // "aé" (61 C3 A9) the A9 is passed over and C3 counts as one.
        --at;
        // Continuation bytes belong to the character that starts before them.
        if ((static_cast<unsigned char>(text[at]) & 0xC0U) != 0x80U) {
            ++count;
        }
    }
    return std::string(text.substr(at));
}

std::expected<std::map<std::string, std::uint64_t>, std::string> read_visits(std::string_view text)
{
    auto parsed = util::json::parse(text);
    if (!parsed) {
        return std::unexpected(util::json::message(parsed.error(), text));
    }
    auto const& root = parsed->root();
    if (!root.is(util::json::Value::Type::Object)) {
        return std::unexpected(std::string("expected an object of project ids"));
    }
    std::map<std::string, std::uint64_t> visits;
    for (auto const& member : root.members) {
        auto const time = member.value.is(util::json::Value::Type::Number) ? member.value.as_unsigned() : std::nullopt;
        // One unusable time rejects the whole text, so a caller gets all the visits or none.
        if (!time) {
            return std::unexpected("expected a time in milliseconds for " + std::string(member.key));
        }
        visits[std::string(member.key)] = *time;
    }
    return visits;
}

std::string seen_at(std::map<std::string, std::uint64_t> const& kept, std::string const& project, std::uint64_t now)
{
    std::vector<std::pair<std::string, std::uint64_t>> visits;
    visits.reserve(kept.size() + 1);
    for (auto const& [id, time] : kept) {
        // The project's old time is left out, so its id is written once, with `now`.
        if (id != project) {
            visits.emplace_back(id, time);
        }
    }
    visits.emplace_back(project, now);
    // Sorting by time, newest first, is what makes the resize below drop the oldest.
    std::ranges::stable_sort(visits, std::ranges::greater{}, &std::pair<std::string, std::uint64_t>::second);
    if (visits.size() > kept_projects) {
        visits.resize(kept_projects);
    }
    api::json::Writer writer(api::json::Writer::BadText::replace);
    writer.begin_object();
    for (auto const& [id, time] : visits) {
        writer.key(id).number(time);
    }
    writer.end_object();
    return std::move(writer).finish().value_or("{}");
}

}  // namespace workspace::vael::recap
