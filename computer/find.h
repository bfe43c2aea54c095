#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/kind.h"

// Finding the writer's documents: a bounded walk of the home folder for a query, the desktop's
// recently-used list without one, and the rules that keep only documents the companion reads.
namespace computer {

inline constexpr std::size_t most_found = 30;

struct Found {
    std::filesystem::path path;
    // Seconds and nanoseconds since the epoch (negative before 1970).
    std::chrono::system_clock::time_point modified;
    // 0 for a package folder (a Scrivener project, an RTFD).
    std::uint64_t size = 0;
    Kind kind = Kind::PlainText;
    bool operator==(Found const&) const = default;
};

// The query split at Unicode white space, each piece lower-cased by Unicode's rules.
std::vector<std::string> query_words(std::string_view query);

// The candidates, in their order, that are documents the companion reads: a hit inside a package
// stands for the package; what lies in the home's Library (but iCloud's), in a hidden folder, in
// node_modules or in an application bundle is left out, as is a second hit of one path, a name of
// no known kind, and anything that is neither a regular file nor a package folder.
class Readable {
public:
    Readable(std::vector<std::filesystem::path> candidates, std::filesystem::path home);
    std::optional<Found> next();

private:
    std::vector<std::filesystem::path> candidates_;
    std::filesystem::path home_;
    std::size_t at_ = 0;
    std::vector<std::filesystem::path> seen_;
};

// Whether the rules of `Readable` leave a path out before its metadata is looked at; the walk
// prunes whole folders by them.
bool left_out(std::filesystem::path const& path, std::filesystem::path const& home);

// The readable documents among the paths, those whose stem holds a word of the query first, newer
// before older among equals; at most 30.
std::vector<Found> ranked(std::vector<std::filesystem::path> const& paths, std::string_view query,
                          std::filesystem::path const& home);

struct WalkBounds {
    std::size_t entries = 200'000;
    std::chrono::steady_clock::duration time = std::chrono::seconds(15);
};

// The documents under the home folder whose names hold a word of the query (its leading hyphens
// removed; any document when it has no words), ranked by the query as sent. Links are not
// followed and packages are not entered; at either bound the walk ranks what it has.
std::vector<Found> search(std::string_view query, std::filesystem::path const& home, WalkBounds bounds = {});

// One entry of the desktop's recently-used list.
struct RecentEntry {
    std::filesystem::path path;
    std::chrono::system_clock::time_point used;
};

// The entries used within 30 days of `now` and under the home folder, newest first (equal times
// keep the list's order), as the first 30 readable documents.
std::vector<Found> recent(std::vector<RecentEntry> entries, std::filesystem::path const& home,
                          std::chrono::system_clock::time_point now);

}  // namespace computer
