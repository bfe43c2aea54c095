// Reading and writing the account's preferences document.

#include "api/preferences.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/uuid.h"
#include "util/json_compact.h"
#include "util/try.h"

namespace api::preferences {

// Reads and writes the account's preferences document: its tables map the document to JSON, and
// the Client calls fetch it, ensure it or change one field of it. A write builds its body once,
// under a fresh mutation id, sends it, and sends the same bytes once more if the first outcome
// calls for it. Ensuring and writing end in require_document, which turns a reply without a
// document into an error, while a plain read reports that case as an empty optional.
std::string new_mutation_id() { return new_uuid(); }

}  // namespace api::preferences

namespace api::preferences {

namespace {

// The write bodies: the field is the one member after the id and the revision.
struct UiStateWrite {
    // A view of a string held by the caller of write_body. The struct lives only until write_json
    // returns, so the id and the keys in `ui_state` need to last no longer than that.
    std::string_view mutation_id;
    std::uint64_t expected_revision = 0;
    // Each entry's compact JSON, a key given twice once.
    std::vector<std::pair<std::string_view, std::string>> ui_state;
};

struct StoryMemoryWrite {
    std::string_view mutation_id;
    std::uint64_t expected_revision = 0;
    bool vael_story_memory = false;
};

}  // namespace

}  // namespace api::preferences

namespace util::json {

template <>
struct Schema<api::preferences::UiStateWrite> {
    using R = api::preferences::UiStateWrite;
    static constexpr std::string_view name = "UiStateWrite";
    // RawMembers writes each entry's text as JSON under its key: the entry a with text {"x":1}
    // becomes "ui_state":{"a":{"x":1}}, not a quoted string.
    static constexpr auto fields = std::tuple{required("mutation_id", &R::mutation_id), required("expected_revision", &R::expected_revision),
                                              required<RawMembers>("ui_state", &R::ui_state)};
};

template <>
struct Schema<api::preferences::StoryMemoryWrite> {
    using R = api::preferences::StoryMemoryWrite;
    static constexpr std::string_view name = "StoryMemoryWrite";
    static constexpr auto fields = std::tuple{required("mutation_id", &R::mutation_id), required("expected_revision", &R::expected_revision),
                                              required("vael_story_memory", &R::vael_story_memory)};
};

template <>
struct Schema<api::preferences::Preferences> {
    using R = api::preferences::Preferences;
    static constexpr std::string_view name = "Preferences";
    // The UI state is kept as names with JSON text, so this layer need not know what the entries
    // mean. The story switch is marked defaulted, and its member starts as true.
    static constexpr auto fields =
        std::tuple{required("revision", &R::revision), required<RawMembers>("ui_state", &R::ui_state),
                   defaulted("vael_story_memory", &R::vael_story_memory)};
};

// The document is judged whole, the interface state's own values included.
template <>
struct Schema<api::preferences::PreferencesReply> {
    static constexpr std::string_view name = "PreferencesReply";
    // Optional, so a reply without the document still decodes; each caller then decides what its
    // absence means.
    static constexpr auto fields = std::tuple{optional("preferences", &api::preferences::PreferencesReply::preferences)};
    static constexpr TextRule document = TextRule::every_value;
};

}  // namespace util::json

namespace api {

template ApiResult<preferences::PreferencesReply> decode<preferences::PreferencesReply>(std::uint16_t,
                                                                                        std::string_view);

namespace {

using preferences::Preferences;
using preferences::PreferencesReply;

// For calls whose result must be a document. Client::preferences does not use it, since there a
// missing document is a valid answer.
[[nodiscard]] ApiResult<Preferences> require_document(ApiResult<PreferencesReply> reply)
{
    ORLITH_TRY(reply);
    if (!reply->preferences) {
        return std::unexpected(ApiError::decode(DecodeError{"the reply holds no preferences"}));
    }
    return std::move(*reply->preferences);
}

// The write is sent a second time, byte for byte, only when the first sending may not have
// reached the service or the service failed on its side; the mutation id lets it recognise a
// write it already applied.
bool worth_resending(ApiResult<PreferencesReply> const& outcome)
{
    if (outcome) {
        return false;
    }
    if (outcome.error().kind() == ApiError::Kind::Transport) {
        return true;
    }
    auto const* rejection = outcome.error().rejection();
    // 503 is resent and 409 is not: a refusal below 500 is an answer to this very body, which
    // would be the same the second time. An error that holds no rejection and is not a transport
    // failure is not resent either.
    return rejection && rejection->status >= 500;
}

}  // namespace

ApiCall<std::optional<Preferences>> Client::preferences(std::string_view token) const
{
    return send<PreferencesReply>(addressed(*this, Method::Get, {"me", "preferences"}), token)
        .map([](ApiResult<PreferencesReply> reply) -> ApiResult<std::optional<Preferences>> {
            ORLITH_TRY(reply);
            return std::move(reply->preferences);
        });
}

ApiCall<Preferences> Client::ensure_preferences(std::string_view token) const
{
    Request request = addressed(*this, Method::Post, {"me", "preferences", "ensure"});
    // This request has nothing to say, but still sends an empty JSON object as its body.
    with_body(request, empty_object());
    return send<PreferencesReply>(std::move(request), token).map(&require_document);
}

namespace {

// Builds the write body; the field is the one member after the id and the revision. An entry is
// sent as the JSON it holds, compact; a key given twice goes once, where it first stands, with its
// last text.
[[nodiscard]] json::Body write_body(std::string const& mutation_id, std::uint64_t expected_revision, preferences::UiStateField const& field,
                      std::string& problem)
{
    using Entry = std::pair<std::string_view, std::string>;
    std::vector<Entry> state;
    for (auto const& [key, text] : field.ui_state) {
        auto value = json::parse_tree(text);
        if (value) {
            // Text that parses may still be refused for something deeper in its tree. The refusal
            // is put into `value`, so both failures take the one path below.
            if (auto refused = json::refused_anywhere(value->root(), text)) {
                value = std::unexpected(std::move(*refused));
            }
        }
        if (!value) {
            // The first bad entry ends the loop. A body is still returned, holding the entries
            // before it, so the caller must look at `problem` before relying on the body.
            problem = fmt::format("the UI-state entry {:?} is not JSON: {}", key, value.error().message);
            break;
        }
        std::string compact;
        util::json::write_compact(compact, value->root());
        // With a=1, b=2, a=3 the second a finds the first and replaces its text, giving a=3, b=2.
        // The keys are views into `field`, which must outlive the write_json call below.
        auto const same = std::ranges::find(state, std::string_view(key), &Entry::first);
        if (same == state.end()) {
            state.emplace_back(key, std::move(compact));
        } else {
            same->second = std::move(compact);
        }
    }
    return json::write_json(preferences::UiStateWrite{mutation_id, expected_revision, std::move(state)});
}

// The last parameter is unnamed because a bool cannot be malformed. It is there so that write can
// call either overload in the same way.
[[nodiscard]] json::Body write_body(std::string const& mutation_id, std::uint64_t expected_revision,
                      preferences::StoryMemoryField const& field, std::string&)
{
    return json::write_json(preferences::StoryMemoryWrite{mutation_id, expected_revision, field.vael_story_memory});
}

template <typename Field>
ApiCall<Preferences> write(Client const& client, std::string_view token, std::uint64_t expected_revision, Field const& field)
{
    std::string problem;
    // Made outside `build` so that both sendings carry the same id. An id made inside it would
    // make the second sending look like a new write.
    json::Body const body = write_body(preferences::new_mutation_id(), expected_revision, field, problem);
    // Everything is captured by value, the token as a string of its own, because the second
    // sending may happen after the caller's arguments are gone.
    auto build = [client, token = std::string(token), body, problem] {
        Request request = addressed(client, Method::Patch, {"me", "preferences"});
        if (!problem.empty()) {
            request.fail(problem);
        }
        with_body(request, body);
        return client.send<PreferencesReply>(std::move(request), token);
    };
    // At most two sendings: the outcome of the second is passed on without another look at
    // worth_resending.
    return build()
        .then([build](ApiResult<PreferencesReply> first) {
            if (worth_resending(first)) {
                return build();
            }
            return ApiCall<PreferencesReply>::ready(std::move(first));
        })
        .map(&require_document);
}

}  // namespace

// `field` may end with this function, since its content is already in the body when the call is
// returned.
ApiCall<Preferences> Client::write_preferences(std::string_view token, std::uint64_t expected_revision,
                                               preferences::UiStateField field) const
{
    return write(*this, token, expected_revision, field);
}

ApiCall<Preferences> Client::write_preferences(std::string_view token, std::uint64_t expected_revision,
                                               preferences::StoryMemoryField field) const
{
    return write(*this, token, expected_revision, field);
}

}  // namespace api
