#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/url.h"

namespace util::json {
struct Value;
}

// The web research behind a chat answer, as its metadata member "web_research" carries it: the
// searches and page reads the answer went through and the sources it drew on. The service's JSON
// is untrusted, so what survives here can be shown without further care: every link is a public
// http or https address without credentials or signed query parameters, every text is within its
// limit, and a record that breaks a rule is dropped, never reported. These URLs are shown and
// opened by the writer's choice only; nothing here fetches them.
namespace api::web_research {

enum class WebActivityKind : std::uint8_t { web_search, web_fetch };
enum class WebActivityStatus : std::uint8_t { completed, failed };
enum class EvidenceKind : std::uint8_t { search_excerpt, page_excerpt, page_content, direct_fetch };

inline constexpr std::array<std::string_view, 2> activity_kind_names{"web_search", "web_fetch"};
inline constexpr std::array<std::string_view, 2> activity_status_names{"completed", "failed"};
inline constexpr std::array<std::string_view, 4> evidence_kind_names{"search_excerpt", "page_excerpt", "page_content",
                                                                     "direct_fetch"};

// The wire records, as read before any rule is applied. They view the parsed value they were
// read from, which must outlive them.

// One element of "activity". The optional members are taken as raw values (null is none) and
// judged by the activity rule, so a wrong type there never costs the activity itself.
struct SentActivity {
    std::string id;
    WebActivityKind kind = WebActivityKind::web_search;
    WebActivityStatus status = WebActivityStatus::completed;
    std::uint32_t evidence_count = 0;
    util::json::Value const* objective = nullptr;
    util::json::Value const* queries = nullptr;
    util::json::Value const* urls = nullptr;
    util::json::Value const* error = nullptr;
    util::json::Value const* retryable = nullptr;
    util::json::Value const* cached = nullptr;
};

// One value of "sources".
struct SentSource {
    std::string id;
    std::string url;
    std::string title;
    std::string domain;
    std::string retrieved_at;
    bool truncated = false;
    EvidenceKind evidence_kind = EvidenceKind::search_excerpt;
};

// The value of "web_research".
struct SentResearch {
    std::uint32_t version = 0;
    // Each key with its value, as the object holds them.
    std::vector<std::pair<std::string_view, util::json::Value const*>> sources;
    // Citations are only counted.
    std::size_t citations = 0;
    std::vector<util::json::Value const*> activity;
};

// The records after validation: all that the rest of the system sees.

struct WebActivity {
    // 1 to 80 bytes, each an ASCII letter, digit, "-" or "_".
    std::string id;
    std::vector<std::string> queries;
    std::vector<util::url::Url> urls;
    std::optional<std::string> objective;
    std::optional<std::string> error;
    WebActivityKind kind = WebActivityKind::web_search;
    WebActivityStatus status = WebActivityStatus::completed;
    bool retryable = false;
    bool cached = false;

    // The activity by the rule, or none when its id or evidence count breaks it; a field that
    // breaks its own rule only falls back (no queries, no URLs, no objective or error, false).
    [[nodiscard]] static std::optional<WebActivity> checked(SentActivity const& sent);

    bool operator==(WebActivity const&) const = default;
};

struct WebSource {
    // "src_" and 16 lower-case hexadecimal digits.
    std::string id;
    // In its normalised form.
    util::url::Url url;
    std::string title;
    // The URL's host name or a parent domain of it.
    std::string domain;

    bool operator==(WebSource const&) const = default;
};

struct WebResearch {
    // In the order sent, the first of each id.
    std::vector<WebActivity> activity;
    // In ascending byte order of their ids.
    std::vector<WebSource> sources;

    // The trail of a "web_research" value; null, an unreadable value and a refused trail are all
    // none. Never fails.
    [[nodiscard]] static std::optional<WebResearch> lenient(util::json::Value const& value);
    // The trail that passes the rules: none when its version or a count is refused, else the
    // sources and activities that pass, also when none does.
    [[nodiscard]] static std::optional<WebResearch> checked(SentResearch const& sent);

    bool operator==(WebResearch const&) const = default;
};

// The limits of a trail.
inline constexpr std::size_t most_sources = 190;
inline constexpr std::size_t most_citations = 1000;
inline constexpr std::size_t most_activities = 100;
inline constexpr std::size_t url_limit = 2048;

// The parsed URL when `text` is a public http or https address: at most 2048 UTF-16 units, no
// credentials, no signature or key among its query's parameter names, and a public host.
[[nodiscard]] std::optional<util::url::Url> public_url(std::string_view text);

// The URL's host name when it is public: a domain that is not local, or an IPv4 address outside
// the private, loopback, link-local and multicast ranges; never an IPv6 address.
[[nodiscard]] std::optional<std::string> host_name(util::url::Url const& url);

// Whether `text` has at most `limit` UTF-16 code units.
[[nodiscard]] bool within(std::string_view text, std::size_t limit);

}  // namespace api::web_research
