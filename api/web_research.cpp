// Reading and checking the web research behind a chat answer.

#include "api/web_research.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "api/json/record.h"
#include "util/ascii.h"
#include "util/date_time.h"
#include "util/utf8.h"

namespace api::web_research {
namespace {

using json::Got;
using json::Node;
using json::Source;

// A member taken as it came, for a rule to judge later; null is none.
struct Raw {
    // Never fails, so a wrongly typed optional member cannot cost the whole activity. The pointer
    // leads into the parsed tree, which must outlive the record.
    [[nodiscard]] static Got<Node const*> read(Node const& node, Source const&)
    {
        return node.type == Node::Type::Null ? nullptr : &node;
    }
};

// "sources": an object, its members kept in the order sent.
struct SourceEntries {
    // Repeated keys are all kept at this point; WebResearch::checked decides which one counts.
    [[nodiscard]] static Got<std::vector<std::pair<std::string_view, Node const*>>> read(Node const& node, Source const&)
    {
        if (node.type != Node::Type::Object) {
            return std::unexpected(json::wrong_type(node, "a map"));
        }
        std::vector<std::pair<std::string_view, Node const*>> entries;
        entries.reserve(node.members.size());
        for (auto const& member : node.members) {
            entries.emplace_back(member.key, &member.value);
        }
        return entries;
    }
};

// "citations": an array of any values, only counted.
struct Count {
    [[nodiscard]] static Got<std::size_t> read(Node const& node, Source const&)
    {
        if (node.type != Node::Type::Array) {
            return std::unexpected(json::wrong_type(node, "a sequence"));
        }
        return node.items.size();
    }
};

// "activity": an array whose elements are read one by one later, so one bad element costs only
// itself.
struct Items {
    [[nodiscard]] static Got<std::vector<Node const*>> read(Node const& node, Source const&)
    {
        if (node.type != Node::Type::Array) {
            return std::unexpected(json::wrong_type(node, "a sequence"));
        }
        std::vector<Node const*> items;
        items.reserve(node.items.size());
        for (auto const& item : node.items) {
            items.push_back(&item);
        }
        return items;
    }
};

}  // namespace
}  // namespace api::web_research

namespace util::json {

namespace awr = api::web_research;

template <>
struct Names<awr::WebActivityKind> {
    static constexpr auto& list = awr::activity_kind_names;
};
template <>
struct Names<awr::WebActivityStatus> {
    static constexpr auto& list = awr::activity_status_names;
};
template <>
struct Names<awr::EvidenceKind> {
    static constexpr auto& list = awr::evidence_kind_names;
};

template <>
struct Schema<awr::SentResearch> {
    using R = awr::SentResearch;
    static constexpr std::string_view name = "SentResearch";
    // The outer shape is strict: a missing version, or sources sent as an array, leaves no
    // research at all. What sources and activity contain is judged entry by entry later.
    static constexpr auto fields = std::tuple{required("version", &R::version), required<awr::SourceEntries>("sources", &R::sources),
                                              required<awr::Count>("citations", &R::citations),
                                              required<awr::Items>("activity", &R::activity)};
};

template <>
struct Schema<awr::SentActivity> {
    using R = awr::SentActivity;
    static constexpr std::string_view name = "SentActivity";
    // The first four must be present and well typed, or the activity is dropped. The six read
    // through Raw are settled in WebActivity::checked, where a bad value costs only that member.
    static constexpr auto fields = std::tuple{
        required("id", &R::id),
        required<Word<awr::WebActivityKind>>("kind", &R::kind),
        required<Word<awr::WebActivityStatus>>("status", &R::status),
        required("evidence_count", &R::evidence_count),
        defaulted<awr::Raw>("objective", &R::objective),
        defaulted<awr::Raw>("queries", &R::queries),
        defaulted<awr::Raw>("urls", &R::urls),
        defaulted<awr::Raw>("error", &R::error),
        defaulted<awr::Raw>("retryable", &R::retryable),
        defaulted<awr::Raw>("cached", &R::cached)};
};

template <>
struct Schema<awr::SentSource> {
    using R = awr::SentSource;
    static constexpr std::string_view name = "SentSource";
    // All seven are needed for a source to be read, though only id, url, title and domain go on
    // into WebSource.
    static constexpr auto fields = std::tuple{
        required("id", &R::id),
        required("url", &R::url),
        required("title", &R::title),
        required("domain", &R::domain),
        required("retrieved_at", &R::retrieved_at),
        required("truncated", &R::truncated),
        required<Word<awr::EvidenceKind>>("evidence_kind", &R::evidence_kind)};
};

}  // namespace util::json

namespace api::web_research {
namespace {

// Text limits count UTF-16 units through within. The exception is id_limit, compared with bytes,
// which comes to the same for the ASCII characters an id may hold.
constexpr std::size_t id_limit = 80;
constexpr std::size_t most_evidence = 8;
constexpr std::size_t most_queries = 3;
constexpr std::size_t query_limit = 2000;
constexpr std::size_t most_urls = 3;
constexpr std::size_t objective_limit = 16000;
constexpr std::size_t error_limit = 100;
constexpr std::size_t title_limit = 1200;
constexpr std::size_t domain_limit = 253;
constexpr std::size_t retrieved_at_limit = 40;

// Query parameters that carry a signature or a key: a link holding one would hand the writer's
// (or someone's) access to whoever sees or follows it.
constexpr std::array<std::string_view, 8> secret_parameters{"sig",          "token",           "apikey",          "api_key",
                                                            "signature",    "access_token",    "x-amz-signature", "x-goog-signature"};

// Names of hosts that only mean something inside one machine or network.
constexpr std::array<std::string_view, 3> local_names{"localhost", "local", "internal"};

// The reader's error is dropped, because callers leave a bad entry out without a report and need
// only know whether it could be read.
template <typename T>
std::optional<T> read_as(Node const& node)
{
    auto read = json::read_record<T>(node, Source{});
    return read ? std::optional<T>(std::move(*read)) : std::nullopt;
}

// The bounded-text rule of the optional texts: a JSON string within the limit, else nothing.
std::optional<std::string> bounded_text(Node const* value, std::size_t limit)
{
    // An empty string passes and stays a present, empty value. Null, another type or too long a
    // text gives nothing.
    if (!value || value->type != Node::Type::String || !within(value->text, limit)) {
        return std::nullopt;
    }
    return std::string(value->text);
}

// Anything but a JSON true counts as false, including the number 1 and the string "true".
bool is_true(Node const* value) { return value && value->type == Node::Type::Bool && value->boolean; }

bool activity_id(std::string_view id)
{
    return !id.empty() && id.size() <= id_limit && std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Exactly 20 characters: the prefix and 16 lower-case hexadecimal digits. src_0123456789abcdef
// passes; the same id with capital letters does not.
bool source_id(std::string_view id)
{
    constexpr std::string_view prefix = "src_";
    return id.size() == prefix.size() + 16 && id.starts_with(prefix) &&
           std::ranges::all_of(id.substr(prefix.size()), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A fourth query, or one of the wrong type or length, empties the list instead of shortening it,
// so a non-empty result is the full list as sent.
std::vector<std::string> queries_of(Node const* value)
{
    if (!value || value->type != Node::Type::Array || value->items.size() > most_queries) {
        return {};
    }
    std::vector<std::string> queries;
    for (auto const& item : value->items) {
        if (item.type != Node::Type::String || !within(item.text, query_limit)) {
            return {};
        }
        queries.emplace_back(item.text);
    }
    return queries;
}

// All or nothing: one refused address empties the list.
std::vector<util::url::Url> urls_of(Node const* value)
{
    if (!value || value->type != Node::Type::Array || value->items.empty() || value->items.size() > most_urls) {
        return {};
    }
    std::vector<util::url::Url> urls;
    for (auto const& item : value->items) {
        auto url = item.type == Node::Type::String ? public_url(item.text) : std::nullopt;
        if (!url) {
            return {};
        }
        urls.push_back(std::move(*url));
    }
    return urls;
}

// A failed check costs this source alone. The key must equal the id inside the entry, and the
// domain must be the link's host or a parent of it, so a source cannot name one site and link to
// another.
std::optional<WebSource> checked_source(std::string_view key, Node const& value)
{
    auto const sent = read_as<SentSource>(value);
    if (!sent) {
        return std::nullopt;
    }
    auto url = public_url(sent->url);
    if (!url) {
        return std::nullopt;
    }
    auto const host = host_name(*url);
    if (!host || key != sent->id || !source_id(sent->id) || !within(sent->title, title_limit)) {
        return std::nullopt;
    }
    std::string_view const domain = sent->domain;
    if (domain.empty() || !within(domain, domain_limit)) {
        return std::nullopt;
    }
    if (!within(sent->retrieved_at, retrieved_at_limit) || !util::parse_rfc3339(sent->retrieved_at)) {
        return std::nullopt;
    }
    // As sent: a domain with capitals never matches the lower-cased host.
    bool const parent = host->size() > domain.size() && host->ends_with(domain) && (*host)[host->size() - domain.size() - 1] == '.';
    // For the host news.paper (10 characters) and the domain paper (5), the character at 10 - 5 -
    // 1 = 4 is a dot, so the domain is a parent. For the host newspaper the character at 3 is an
    // s, and the source is refused.
    if (*host != domain && !parent) {
        return std::nullopt;
    }
    return WebSource{sent->id, std::move(*url), sent->title, sent->domain};
}

}  // namespace

// Under a limit of 1200, a text of 500 three-byte characters has 1500 bytes and fails the first
// test, but it is only 500 units and passes the second. A four-byte character counts as two units.
bool within(std::string_view text, std::size_t limit)
{
    // Every UTF-8 byte is at most one UTF-16 unit, so a short text needs no count.
    return text.size() <= limit || util::utf8::utf16_length(text) <= limit;
}

std::optional<std::string> host_name(util::url::Url const& url)
{
    using util::url::HostKind;
    if (url.host_kind() == HostKind::domain) {
        std::string name(url.host());
        // A trailing dot names the same host in DNS, so it goes before the local names are
        // compared; otherwise "localhost." would get through. A host of dots alone ends up empty
        // and is refused.
        while (name.ends_with('.')) {
            name.pop_back();
        }
        name = util::ascii::lowered(name);
        if (name.empty()) {
            return std::nullopt;
        }
        for (std::string_view local : local_names) {
            // Compares whole labels: printer.local has a dot before its last five characters and
            // is refused, while mylocal has a y there and is not.
            if (name == local || (name.size() > local.size() && name.ends_with(local) && name[name.size() - local.size() - 1] == '.')) {
                return std::nullopt;
            }
        }
        return name;
    }
    if (url.host_kind() == HostKind::ipv4) {
        // The parser wrote the address in dotted-decimal form.
        std::array<unsigned, 4> part{};
        // A dot moves on to the next part and a digit extends the current one: 192 builds up as 1,
        // 19, 192. This relies on the parser's form, digits with exactly three dots.
        std::size_t index = 0;
        for (char const c : url.host()) {
            if (c == '.') {
                ++index;
            } else {
                part[index] = part[index] * 10 + static_cast<unsigned>(c - '0');
            }
        }
        auto const [a, b, c, d] = part;
        (void)c;
        (void)d;
        // Covers private, loopback, link-local and multicast ranges among others. After 172 the
        // second part decides: 20 is refused, 32 is not.
        bool const refused = a == 0 || a == 10 || a == 127 || a >= 224 || (a == 169 && b == 254) ||
                             (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
        if (refused) {
            return std::nullopt;
        }
        return std::string(url.host());
    }
    // An IPv6 address gets no name, so public_url refuses a link to one whatever the address.
    return std::nullopt;
}

// Links of activities and of sources both pass through here. Length is judged on the text as sent,
// the rest on the parsed form.
std::optional<util::url::Url> public_url(std::string_view text)
{
    if (!within(text, url_limit)) {
        return std::nullopt;
    }
    auto url = util::url::Url::parse(text);
    if (!url || !url->username().empty() || !url->password().empty()) {
        return std::nullopt;
    }
    if (auto const query = url->query()) {
        // Names only, decoded as a form decodes them; values and the fragment are never looked at.
        for (auto const& name : util::url::form_names(*query)) {
            // The whole name must match, whatever its case: Token=x is refused, tokens=x is not.
            if (std::ranges::find(secret_parameters, util::ascii::lowered(name)) != secret_parameters.end()) {
                return std::nullopt;
            }
        }
    }
    if (url->scheme() != "https" && url->scheme() != "http") {
        return std::nullopt;
    }
    if (!host_name(*url)) {
        return std::nullopt;
    }
    return std::move(*url);
}

// Only id and evidence_count can refuse the activity; the count is checked but not kept.
std::optional<WebActivity> WebActivity::checked(SentActivity const& sent)
{
    if (!activity_id(sent.id) || sent.evidence_count > most_evidence) {
        return std::nullopt;
    }
    return WebActivity{.id = sent.id,
                       .queries = queries_of(sent.queries),
                       .urls = urls_of(sent.urls),
                       .objective = bounded_text(sent.objective, objective_limit),
                       .error = bounded_text(sent.error, error_limit),
                       .kind = sent.kind,
                       .status = sent.status,
                       .retryable = is_true(sent.retryable),
                       .cached = is_true(sent.cached)};
}

std::optional<WebResearch> WebResearch::checked(SentResearch const& sent)
{
    // Limits apply to what was sent, before repeats are merged or bad entries dropped. Going over
    // one refuses the whole research instead of cutting it short.
    if (sent.version != 1 || sent.sources.size() > most_sources || sent.citations > most_citations ||
        sent.activity.size() > most_activities) {
        return std::nullopt;
    }
    WebResearch research;
    auto entries = sent.sources;
    // One entry per key, the last given as a parsed object keeps it, in ascending byte order.
    std::ranges::stable_sort(entries, {}, &std::pair<std::string_view, Node const*>::first);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The stable sort leaves equal keys side by side in the order sent. Keys b, a, b become a,
        // b, b: the first b is skipped and the second is judged. If that last one is bad, the key
        // has no source, even when an earlier one was good.
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            continue;
        }
        if (auto source = checked_source(entries[i].first, *entries[i].second)) {
            research.sources.push_back(std::move(*source));
        }
    }
    std::set<std::string> ids;
    for (Node const* item : sent.activity) {
        auto const read = read_as<SentActivity>(*item);
        if (!read) {
            continue;
        }
        // The id is recorded only once the checks have passed, so a bad activity does not block a
        // later good one with the same id.
        auto activity = WebActivity::checked(*read);
        // The first of an id wins, whatever a later one holds.
        if (!activity || !ids.insert(activity->id).second) {
            continue;
        }
        research.activity.push_back(std::move(*activity));
    }
    return research;
}

// Null, an unreadable value and one that checked refuses all end as no research, so the caller has
// no error to handle. sent points into value, which must stay alive until checked has returned.
std::optional<WebResearch> WebResearch::lenient(Node const& value)
{
    if (value.type == Node::Type::Null) {
        return std::nullopt;
    }
    auto const sent = read_as<SentResearch>(value);
    if (!sent) {
        return std::nullopt;
    }
    return checked(*sent);
}

}  // namespace api::web_research
