// Finding the writer's documents in the home folder and the recent list.

#include "computer/find.h"

#include <algorithm>
#include <sys/stat.h>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "util/ascii.h"
#include "util/utf8.h"

namespace computer {

namespace {

namespace fs = std::filesystem;

// Finds documents by name or by recent use and returns them as capped lists. Both entry points
// turn their input into candidate paths and pass them through one `Readable`, which folds a path
// inside a package into the package, drops excluded and repeated paths, and only then reads
// metadata. `search` walks the disk and leaves filtering, ordering and the cap to `ranked`;
// `recent` sorts by time of use first and stops pulling as soon as it has enough. Names and query
// words are both lower-cased by `unicode_lower`, so they can be compared as plain bytes.
std::string unicode_lower(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))).toLower().toUTF8String(out);
    return out;
}

// The extension of one component, judged by its last point (none when the point begins it).
std::string extension_of(std::string const& component)
{
    auto const point = component.rfind('.');
    if (point == std::string::npos || point == 0) {
        return {};
    }
    return util::ascii::lowered(std::string_view(component).substr(point + 1));
}

bool package_extension(std::string const& component)
{
    auto const extension = extension_of(component);
    return extension == "rtf" || extension == "rtfd" || extension == "scriv";
}

// Whether `path` lies inside `folder`, component by component.
bool inside(fs::path const& path, fs::path const& folder)
{
    auto p = path.begin();
    for (auto const& part : folder) {
        if (p == path.end() || *p != part) {
            return false;
        }
        ++p;
    }
    return true;
}

// The outermost ancestor that is a package, or the path itself.
fs::path package_of(fs::path const& path)
{
    fs::path walked;
    auto const last = std::prev(path.end());
    for (auto part = path.begin(); part != path.end(); ++part) {
        walked /= *part;
        if (part != last && package_extension(part->native())) {
            return walked;
        }
    }
    return path;
}

// Both parts are added before the cast, so a time before 1970 comes out right: -1 s and
// 500,000,000 ns make half a second before the epoch.
std::chrono::system_clock::time_point time_of(struct timespec const& at)
{
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(at.tv_sec) +
                                                                        std::chrono::nanoseconds(at.tv_nsec)));
}

std::optional<Found> examined(fs::path const& path)
{
    // The kind comes first because it spares a `stat` for names that would be refused anyway.
    auto const kind = Kind::of(path);
    if (!kind) {
        return std::nullopt;
    }
    struct stat about {};
    // `stat` follows links, so a link to a document passes with the target's size and time.
    if (::stat(path.c_str(), &about) != 0) {
        return std::nullopt;
    }
    // A folder passes only as one of the two package kinds; a folder that merely carries another
    // document's extension is refused below.
    bool const package = S_ISDIR(about.st_mode) && (*kind == Kind::RichText || *kind == Kind::Scrivener);
    if (!S_ISREG(about.st_mode) && !package) {
        return std::nullopt;
    }
    return Found{.path = path,
                 .modified = time_of(about.st_mtim),
                 .size = package ? 0 : static_cast<std::uint64_t>(about.st_size),
                 .kind = *kind};
}

std::string stem_text(fs::path const& path)
{
    return unicode_lower(util::utf8::lossy(path.stem().native()));
}

// Matches anywhere in the name, so `art` is found in `party`. With no words the answer is false,
// which callers must handle if an empty query is to match everything.
bool holds_a_word(std::string const& name, std::vector<std::string> const& words)
{
    return std::ranges::any_of(words, [&](std::string const& word) { return name.find(word) != std::string::npos; });
}

}  // namespace

std::vector<std::string> query_words(std::string_view query)
{
    std::vector<std::string> words;
    std::string current;
    for (std::size_t i = 0; i < query.size();) {
        auto const c = util::utf8::decode_lossy(query, i);
        if (u_isUWhiteSpace(static_cast<UChar32>(c.c))) {
            if (!current.empty()) {
                words.push_back(unicode_lower(current));
                current.clear();
            }
        } else {
            // The original bytes are collected and lower-cased only once the piece is complete,
            // since Unicode case rules can depend on neighbouring letters.
            current.append(query.substr(i, c.len));
        }
        i += c.len;
    }
    if (!current.empty()) {
        words.push_back(unicode_lower(current));
    }
    return words;
}

bool left_out(fs::path const& path, fs::path const& home)
{
    auto const library = home / "Library";
    // `Mobile Documents` is only spared this first rule; its paths still have to pass the name
    // checks below.
    if (inside(path, library) && !inside(path, library / "Mobile Documents")) {
        return true;
    }
    for (auto const& part : path) {
        std::string const& name = part.native();
        if ((name.starts_with('.') && name != "." && name != "..") || name == "node_modules" || extension_of(name) == "app") {
            return true;
        }
    }
    return false;
}

Readable::Readable(std::vector<fs::path> candidates, fs::path home) : candidates_(std::move(candidates)), home_(std::move(home)) {}

std::optional<Found> Readable::next()
{
    while (at_ < candidates_.size()) {
        // Mapping to the package comes before the duplicate check, so two hits inside one project
        // become the same path and yield one document. `at_` advances here, so each `continue`
        // moves on to the next candidate.
        auto const path = package_of(candidates_[at_++]);
        if (left_out(path, home_)) {
            continue;
        }
        if (std::ranges::find(seen_, path) != seen_.end()) {
            continue;
        }
        // Recorded before the examination, so a path that fails it is not examined again when it
        // turns up a second time.
        seen_.push_back(path);
        if (auto found = examined(path)) {
            return found;
        }
    }
    return std::nullopt;
}

std::vector<Found> ranked(std::vector<fs::path> const& paths, std::string_view query, fs::path const& home)
{
    auto const words = query_words(query);
    struct Entry {
        Found found;
        bool matching;
    };
    std::vector<Entry> entries;
    Readable readable(paths, home);
    // Every candidate is examined before any is dropped, because the order depends on modification
    // times that are known only afterwards.
    while (auto found = readable.next()) {
        // Only the stem counts here, while `search` matches the whole file name: for the query
        // `pdf`, `notes.pdf` is a hit but sorts among the non-matching entries.
        bool const matching = holds_a_word(stem_text(found->path), words);
        entries.push_back({std::move(*found), matching});
    }
    std::ranges::stable_sort(entries, [](Entry const& a, Entry const& b) {
        if (a.matching != b.matching) {
            return a.matching;
        }
        return a.found.modified > b.found.modified;
    });
    std::vector<Found> kept;
    for (auto& entry : entries) {
        if (kept.size() == most_found) {
            break;
        }
        kept.push_back(std::move(entry.found));
    }
    return kept;
}

std::vector<Found> search(std::string_view query, fs::path const& home, WalkBounds bounds)
{
    auto trimmed = query;
    while (trimmed.starts_with('-')) {
        trimmed.remove_prefix(1);
    }
    auto const words = query_words(trimmed);
    // The steady clock keeps the limit true when the system time is changed during the walk.
    auto const deadline = std::chrono::steady_clock::now() + bounds.time;
    std::vector<fs::path> hits;
    std::error_code error;
    // Links are not followed: a link to / or to itself cannot send the walk round the disk.
    fs::recursive_directory_iterator walk(home, fs::directory_options::skip_permission_denied, error);
    std::size_t entries = 0;
    // An error ends the loop, and the hits gathered so far are still ranked; a home folder that
    // cannot be opened gives an empty list.
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // Every entry visited counts, excluded ones and plain folders included. With a bound of 3,
        // the fourth entry stops the walk before it is looked at.
        if (++entries > bounds.entries || std::chrono::steady_clock::now() > deadline) {
            break;
        }
        auto const& path = walk->path();
        std::error_code status_error;
        // `is_directory` looks through a link to its target, hence the second test.
        bool const folder = walk->is_directory(status_error) && !walk->is_symlink(status_error);
        if (left_out(path, home)) {
            if (folder) {
                // Without this the walk would go on into the excluded folder and spend its bounds
                // on entries that are all refused.
                walk.disable_recursion_pending();
            }
            continue;
        }
        auto const kind = Kind::of(path);
        if (folder && kind && (*kind == Kind::RichText || *kind == Kind::Scrivener)) {
            // A package is one document: its insides are not hits of their own.
            walk.disable_recursion_pending();
        }
        if (!kind) {
            continue;
        }
        // An empty word list has to be let through explicitly, as `holds_a_word` finds nothing in
        // it.
        if (words.empty() || holds_a_word(unicode_lower(util::utf8::lossy(path.filename().native())), words)) {
            hits.push_back(path);
        }
    }
    return ranked(hits, query, home);
}

std::vector<Found> recent(std::vector<RecentEntry> entries, fs::path const& home, std::chrono::system_clock::time_point now)
{
    auto const since = now - std::chrono::days(30);
    std::erase_if(entries, [&](RecentEntry const& entry) {
        // An entry used exactly 30 days ago is kept. The home folder needs its own test because
        // `inside` accepts it.
        return entry.used < since || !entry.path.is_absolute() || !inside(entry.path, home) || entry.path == home;
    });
    // Sorting before `Readable` makes the newest use of a repeated path the one that sets its
    // place.
    std::ranges::stable_sort(entries, [](RecentEntry const& a, RecentEntry const& b) { return a.used > b.used; });
    std::vector<fs::path> paths;
    for (auto& entry : entries) {
        paths.push_back(std::move(entry.path));
    }
    std::vector<Found> found;
    Readable readable(std::move(paths), home);
    // Stopping here leaves the older entries unexamined once the list is full.
    while (found.size() < most_found) {
        auto next = readable.next();
        if (!next) {
            break;
        }
        found.push_back(std::move(*next));
    }
    return found;
}

}  // namespace computer
