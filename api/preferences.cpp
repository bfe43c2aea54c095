#include "api/preferences.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/uuid.h"
#include "util/try.h"

namespace api::preferences {

std::string new_mutation_id() { return new_uuid(); }

}  // namespace api::preferences

namespace api::json {

namespace preferences_wire {

// The interface state: an object of any values, each kept as the text nlohmann writes for it, which
// the write sends back as it was read.
struct UiStateCodec {
    [[nodiscard]] static Got<preferences::UiState> read(Node const& node, Source const&)
    {
        if (node.type != Node::Type::Object) {
            return std::unexpected(wrong_type(node, "a map"));
        }
        preferences::UiState state;
        state.reserve(node.members.size());
        for (auto const& member : node.members) {
            state.emplace_back(std::string(member.key), to_value(member.value).dump());
        }
        return state;
    }
};

}  // namespace preferences_wire

template <>
struct Schema<preferences::Preferences> {
    using R = preferences::Preferences;
    static constexpr std::string_view name = "Preferences";
    static constexpr auto fields =
        std::tuple{required("revision", &R::revision), required<preferences_wire::UiStateCodec>("ui_state", &R::ui_state),
                   defaulted("vael_story_memory", &R::vael_story_memory)};
};

template <>
struct Schema<preferences::PreferencesReply> {
    static constexpr std::string_view name = "PreferencesReply";
    static constexpr auto fields = std::tuple{optional("preferences", &preferences::PreferencesReply::preferences)};
};

// The document is judged whole, the interface state's own values included.
template <>
inline constexpr Document document_rule<preferences::PreferencesReply> = Document::every_value;

}  // namespace api::json

namespace api {

template ApiResult<preferences::PreferencesReply> decode<preferences::PreferencesReply>(std::uint16_t,
                                                                                        std::string_view);

namespace {

using preferences::Preferences;
using preferences::PreferencesReply;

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
    with_json(request, empty_object());
    return send<PreferencesReply>(std::move(request), token).map(&require_document);
}

namespace {

// Builds the write body; the field is the one member after the id and the revision.
json::Value write_body(std::string const& mutation_id, std::uint64_t expected_revision, preferences::UiStateField const& field,
                       std::string& problem)
{
    json::Value state = json::Value::object();
    for (auto const& [key, text] : field.ui_state) {
        auto value = json::parse(text);
        if (!value) {
            problem = fmt::format("the UI-state entry {:?} is not JSON: {}", key, value.error().message);
            break;
        }
        state[key] = std::move(*value);
    }
    return json::Value{{"mutation_id", mutation_id}, {"expected_revision", expected_revision}, {"ui_state", std::move(state)}};
}

json::Value write_body(std::string const& mutation_id, std::uint64_t expected_revision,
                       preferences::StoryMemoryField const& field, std::string&)
{
    return json::Value{{"mutation_id", mutation_id},
                       {"expected_revision", expected_revision},
                       {"vael_story_memory", field.vael_story_memory}};
}

template <typename Field>
ApiCall<Preferences> write(Client const& client, std::string_view token, std::uint64_t expected_revision, Field const& field)
{
    std::string problem;
    json::Value const body = write_body(preferences::new_mutation_id(), expected_revision, field, problem);
    auto build = [client, token = std::string(token), body, problem] {
        Request request = addressed(client, Method::Patch, {"me", "preferences"});
        if (!problem.empty()) {
            request.fail(problem);
        }
        with_json(request, body);
        return client.send<PreferencesReply>(std::move(request), token);
    };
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
