#include "api/preferences.h"

#include "api/decode_impl.h"
#include "api/uuid.h"
#include "util/try.h"

namespace api::preferences {

std::string new_mutation_id() { return new_uuid(); }

}  // namespace api::preferences

namespace api::json {

template <>
struct Read<preferences::UiState> {
    [[nodiscard]] static std::expected<preferences::UiState, DecodeError> read(Value const& value)
    {
        if (!value.is_object()) {
            return std::unexpected(invalid_type(value, "a map"));
        }
        preferences::UiState state;
        state.reserve(value.size());
        for (auto const& [key, entry] : value.items()) {
            state.emplace_back(key, entry.dump());
        }
        return state;
    }
};

template <>
struct Read<preferences::Preferences> {
    [[nodiscard]] static std::expected<preferences::Preferences, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct Preferences");
        preferences::Preferences document{
            .revision = fields.required<std::uint64_t>("revision"),
            .ui_state = fields.required<preferences::UiState>("ui_state"),
            .vael_story_memory = fields.defaulted<bool>("vael_story_memory", true),
        };
        return fields.finish(std::move(document));
    }
};

template <>
struct Read<preferences::PreferencesReply> {
    [[nodiscard]] static std::expected<preferences::PreferencesReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct PreferencesReply");
        preferences::PreferencesReply reply{.preferences = fields.optional<preferences::Preferences>("preferences")};
        return fields.finish(std::move(reply));
    }
};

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
    return send<PreferencesReply>(Request(Method::Get, endpoint({"me", "preferences"})), token)
        .map([](ApiResult<PreferencesReply> reply) -> ApiResult<std::optional<Preferences>> {
            ORLITH_TRY(reply);
            return std::move(reply->preferences);
        });
}

ApiCall<Preferences> Client::ensure_preferences(std::string_view token) const
{
    Request request(Method::Post, endpoint({"me", "preferences", "ensure"}));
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
        Request request(Method::Patch, client.endpoint({"me", "preferences"}));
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
