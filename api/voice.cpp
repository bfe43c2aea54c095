#include "api/voice.h"

#include <array>

#include "api/decode_impl.h"
#include "util/try.h"

namespace api {
namespace {

constexpr std::array<std::pair<std::string_view, voice_seed::VoiceSource>, 3> voice_sources{{
    {"none", voice_seed::VoiceSource::None},
    {"seed", voice_seed::VoiceSource::Seed},
    {"manuscript", voice_seed::VoiceSource::Manuscript},
}};

constexpr std::array<std::pair<std::string_view, voice_seed::RefreshStatus>, 4> refresh_statuses{{
    {"pending", voice_seed::RefreshStatus::Pending},
    {"running", voice_seed::RefreshStatus::Running},
    {"succeeded", voice_seed::RefreshStatus::Succeeded},
    {"failed", voice_seed::RefreshStatus::Failed},
}};

constexpr std::array<std::pair<std::string_view, result_ratings::Vote>, 3> votes{{
    {"positive", result_ratings::Vote::Positive},
    {"negative", result_ratings::Vote::Negative},
    {"withdrawn", result_ratings::Vote::Withdrawn},
}};

std::string_view vote_word(result_ratings::Vote vote)
{
    for (auto const& [word, value] : votes) {
        if (value == vote) {
            return word;
        }
    }
    return "positive";
}

}  // namespace
}  // namespace api

namespace api::json {

template <>
struct Read<voice_seed::VoiceSource> {
    static auto read(Value const& value) { return read_word(value, Words<voice_seed::VoiceSource>(voice_sources)); }
};

template <>
struct Read<voice_seed::RefreshStatus> {
    static auto read(Value const& value) { return read_word(value, Words<voice_seed::RefreshStatus>(refresh_statuses)); }
};

template <>
struct Read<result_ratings::Vote> {
    static auto read(Value const& value) { return read_word(value, Words<result_ratings::Vote>(votes)); }
};

template <>
struct Read<voice_seed::VoiceSeed> {
    [[nodiscard]] static std::expected<voice_seed::VoiceSeed, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct VoiceSeed");
        voice_seed::VoiceSeed seed{
            .text = fields.required<std::string>("text"),
            .revision = fields.required<std::uint64_t>("revision"),
            .word_count = fields.required<std::uint64_t>("word_count"),
            .source = fields.required<voice_seed::VoiceSource>("source"),
            .refresh_status = fields.required<voice_seed::RefreshStatus>("refresh_status"),
        };
        return fields.finish(std::move(seed));
    }
};

template <>
struct Read<voice_seed::VoiceSeedReply> {
    [[nodiscard]] static std::expected<voice_seed::VoiceSeedReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct VoiceSeedReply");
        voice_seed::VoiceSeedReply reply{.voice_seed = fields.required<voice_seed::VoiceSeed>("voice_seed")};
        return fields.finish(std::move(reply));
    }
};

template <>
struct Read<project_voice::ProjectVoice> {
    [[nodiscard]] static std::expected<project_voice::ProjectVoice, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct ProjectVoice");
        project_voice::ProjectVoice voice{
            .text = fields.required<std::string>("text"),
            .revision = fields.required<std::uint64_t>("revision"),
        };
        return fields.finish(std::move(voice));
    }
};

template <>
struct Read<project_voice::ProjectVoiceReply> {
    [[nodiscard]] static std::expected<project_voice::ProjectVoiceReply, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct ProjectVoiceReply");
        project_voice::ProjectVoiceReply reply{
            .voice_instructions = fields.required<project_voice::ProjectVoice>("voice_instructions"),
        };
        return fields.finish(std::move(reply));
    }
};

template <>
struct Read<result_ratings::ResultRating> {
    [[nodiscard]] static std::expected<result_ratings::ResultRating, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct ResultRating");
        result_ratings::ResultRating rating{
            .operation_id = fields.required<std::string>("operation_id"),
            .result_version = fields.required<std::uint32_t>("result_version"),
            .rating = fields.required<result_ratings::Vote>("rating"),
            .revision = fields.required<std::uint32_t>("revision"),
        };
        return fields.finish(std::move(rating));
    }
};

}  // namespace api::json

namespace api {

template ApiResult<voice_seed::VoiceSeedReply> decode<voice_seed::VoiceSeedReply>(std::uint16_t, std::string_view);
template ApiResult<project_voice::ProjectVoiceReply> decode<project_voice::ProjectVoiceReply>(std::uint16_t,
                                                                                              std::string_view);
template ApiResult<result_ratings::ResultRating> decode<result_ratings::ResultRating>(std::uint16_t, std::string_view);

namespace {

[[nodiscard]] ApiResult<voice_seed::VoiceSeed> seed_of(ApiResult<voice_seed::VoiceSeedReply> reply)
{
    ORLITH_TRY(reply);
    return std::move(reply->voice_seed);
}

[[nodiscard]] ApiResult<project_voice::ProjectVoice> voice_of(ApiResult<project_voice::ProjectVoiceReply> reply)
{
    ORLITH_TRY(reply);
    return std::move(reply->voice_instructions);
}

json::Value text_and_revision(std::string_view text, std::uint64_t revision)
{
    return json::Value{{"text", text}, {"revision", revision}};
}

}  // namespace

ApiCall<voice_seed::VoiceSeed> Client::voice_seed(std::string_view token, std::string_view project_id) const
{
    Request request(Method::Get, endpoint({"projects", project_id, "voice-seed"}));
    return send<voice_seed::VoiceSeedReply>(std::move(request), token).map(&seed_of);
}

ApiCall<voice_seed::VoiceSeed> Client::save_voice_seed(std::string_view token, std::string_view project_id,
                                                       std::string_view text, std::uint64_t revision) const
{
    Request request(Method::Put, endpoint({"projects", project_id, "voice-seed"}));
    with_json(request, text_and_revision(text, revision));
    return send<voice_seed::VoiceSeedReply>(std::move(request), token).map(&seed_of);
}

ApiCall<project_voice::ProjectVoice> Client::project_voice(std::string_view token, std::string_view project_id) const
{
    Request request(Method::Get, endpoint({"projects", project_id, "voice-instructions"}));
    return send<project_voice::ProjectVoiceReply>(std::move(request), token).map(&voice_of);
}

ApiCall<project_voice::ProjectVoice> Client::save_project_voice(std::string_view token, std::string_view project_id,
                                                                std::string_view text, std::uint64_t revision) const
{
    Request request(Method::Put, endpoint({"projects", project_id, "voice-instructions"}));
    with_json(request, text_and_revision(text, revision));
    return send<project_voice::ProjectVoiceReply>(std::move(request), token).map(&voice_of);
}

ApiCall<result_ratings::ResultRating> Client::result_rating(std::string_view token, std::string_view operation_id,
                                                            std::uint32_t result_version) const
{
    Request request(Method::Get, endpoint({"ai-result-ratings"}));
    request.query("operation_id", operation_id).query("result_version", fmt::format("{}", result_version));
    return send<result_ratings::ResultRating>(std::move(request), token);
}

ApiCall<result_ratings::ResultRating> Client::rate_result(std::string_view token, std::string_view operation_id,
                                                          std::uint32_t result_version, result_ratings::Vote rating,
                                                          std::uint32_t expected_revision) const
{
    Request request(Method::Put, endpoint({"ai-result-ratings"}));
    with_json(request, json::Value{{"operation_id", operation_id},
                                   {"result_version", result_version},
                                   {"rating", vote_word(rating)},
                                   {"expected_revision", expected_revision}});
    return send<result_ratings::ResultRating>(std::move(request), token);
}

}  // namespace api
