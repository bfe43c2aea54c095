// The writing sample, voice description and result rating requests.

#include "api/voice.h"

#include <array>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace api {
namespace {

// The value lists' wire names, in their enumerations' order.
constexpr std::array<std::string_view, 3> voice_source_names{"none", "seed", "manuscript"};
// Place decides meaning: RefreshStatus::Succeeded has the value 2 and so is named "succeeded". A
// new status goes into the enumeration and this list at the same place.
constexpr std::array<std::string_view, 4> refresh_status_names{"pending", "running", "succeeded", "failed"};
constexpr std::array<std::string_view, 3> vote_names{"positive", "negative", "withdrawn"};

}  // namespace
}  // namespace api

namespace util::json {

template <>
struct Names<api::voice_seed::VoiceSource> {
    static constexpr auto const& list = api::voice_source_names;
};
template <>
struct Names<api::voice_seed::RefreshStatus> {
    static constexpr auto const& list = api::refresh_status_names;
};
template <>
struct Names<api::result_ratings::Vote> {
    static constexpr auto const& list = api::vote_names;
};

// Sources, statuses and votes are named by strings only.
template <>
struct Codec<api::voice_seed::VoiceSource> : Word<api::voice_seed::VoiceSource> {};
template <>
struct Codec<api::voice_seed::RefreshStatus> : Word<api::voice_seed::RefreshStatus> {};
template <>
struct Codec<api::result_ratings::Vote> : Word<api::result_ratings::Vote> {};

// Each wire key is tied to its member by pointer, so a member can be renamed freely, while
// changing a string changes the protocol. All five are required: the member default Pending is no
// fallback for a missing refresh_status.
template <>
struct Schema<api::voice_seed::VoiceSeed> {
    using R = api::voice_seed::VoiceSeed;
    static constexpr std::string_view name = "VoiceSeed";
    static constexpr auto fields =
        std::tuple{required("text", &R::text), required("revision", &R::revision), required("word_count", &R::word_count),
                   required("source", &R::source), required("refresh_status", &R::refresh_status)};
};

// The writing voice's replies are judged whole, skipped keys included.
template <>
struct Schema<api::voice_seed::VoiceSeedReply> {
    static constexpr std::string_view name = "VoiceSeedReply";
    static constexpr auto fields = std::tuple{required("voice_seed", &api::voice_seed::VoiceSeedReply::voice_seed)};
    static constexpr TextRule document = TextRule::every_value;
};

// Sets no document rule of its own, because it is read as the value inside ProjectVoiceReply,
// which sets the rule for the whole text.
template <>
struct Schema<api::project_voice::ProjectVoice> {
    using R = api::project_voice::ProjectVoice;
    static constexpr std::string_view name = "ProjectVoice";
    static constexpr auto fields = std::tuple{required("text", &R::text), required("revision", &R::revision)};
};

template <>
struct Schema<api::project_voice::ProjectVoiceReply> {
    static constexpr std::string_view name = "ProjectVoiceReply";
    static constexpr auto fields =
        std::tuple{required("voice_instructions", &api::project_voice::ProjectVoiceReply::voice_instructions)};
    static constexpr TextRule document = TextRule::every_value;
};

template <>
struct Schema<api::result_ratings::ResultRating> {
    using R = api::result_ratings::ResultRating;
    static constexpr std::string_view name = "ResultRating";
    static constexpr auto fields = std::tuple{required("operation_id", &R::operation_id),
                                              required("result_version", &R::result_version),
                                              required("rating", &R::rating), required("revision", &R::revision)};
    // This record is the whole reply, with no envelope around it, so the document rule stands
    // here.
    static constexpr TextRule document = TextRule::every_value;
};

// The bodies the client sends.
namespace voice_wire {

// One body serves both the voice seed and the project voice, whose saves send the same two keys.
// The text is a view into the caller's string, so the struct must not outlive it;
// text_and_revision uses it up within one expression.
struct TextAndRevision {
    std::string_view text;
    std::uint64_t revision = 0;
};

// Differs from ResultRating in its last key: the request sends expected_revision, while the reply
// gives its own revision. Sending a ResultRating instead would use the wrong key.
struct Rating {
    std::string_view operation_id;
    std::uint32_t result_version = 0;
    api::result_ratings::Vote rating = api::result_ratings::Vote::Positive;
    std::uint32_t expected_revision = 0;
};

}  // namespace voice_wire

template <>
struct Schema<voice_wire::TextAndRevision> {
    using R = voice_wire::TextAndRevision;
    static constexpr std::string_view name = "TextAndRevision";
    static constexpr auto fields = std::tuple{required("text", &R::text), required("revision", &R::revision)};
};

template <>
struct Schema<voice_wire::Rating> {
    using R = voice_wire::Rating;
    static constexpr std::string_view name = "Rating";
    static constexpr auto fields = std::tuple{required("operation_id", &R::operation_id),
                                              required("result_version", &R::result_version),
                                              required("rating", &R::rating),
                                              required("expected_revision", &R::expected_revision)};
};

}  // namespace util::json

namespace api {

// Explicit instantiations emit these decoders in this translation unit, so code that sees only the
// declaration of decode can link to them. They must follow the Schema specialisations, since a
// specialisation declared after its first use is ill-formed.
template ApiResult<voice_seed::VoiceSeedReply> decode<voice_seed::VoiceSeedReply>(std::uint16_t, std::string_view);
template ApiResult<project_voice::ProjectVoiceReply> decode<project_voice::ProjectVoiceReply>(std::uint16_t,
                                                                                              std::string_view);
template ApiResult<result_ratings::ResultRating> decode<result_ratings::ResultRating>(std::uint16_t, std::string_view);

namespace {

// Takes the envelope off: ORLITH_TRY leaves with a failed reply's error before reply is
// dereferenced, and a good one gives up its inner record by move.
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

[[nodiscard]] json::Body text_and_revision(std::string_view text, std::uint64_t revision)
{
    return json::write_json(json::voice_wire::TextAndRevision{text, revision});
}

}  // namespace

// Mapping seed_of over the call joins the unwrapping to the reply, so a caller receives a
// VoiceSeed or an error and never handles a VoiceSeedReply.
ApiCall<voice_seed::VoiceSeed> Client::voice_seed(std::string_view token, std::string_view project_id) const
{
    Request request = addressed(*this, Method::Get, {"projects", project_id, "voice-seed"});
    return send<voice_seed::VoiceSeedReply>(std::move(request), token).map(&seed_of);
}

// Uses the address voice_seed reads from, with Put in place of Get. The revision goes out as the
// caller gave it, and the reply is again a full VoiceSeed with a revision of its own.
ApiCall<voice_seed::VoiceSeed> Client::save_voice_seed(std::string_view token, std::string_view project_id,
                                                       std::string_view text, std::uint64_t revision) const
{
    Request request = addressed(*this, Method::Put, {"projects", project_id, "voice-seed"});
    // The body has to be attached before send, which takes the request by move.
    with_body(request, text_and_revision(text, revision));
    return send<voice_seed::VoiceSeedReply>(std::move(request), token).map(&seed_of);
}

ApiCall<project_voice::ProjectVoice> Client::project_voice(std::string_view token, std::string_view project_id) const
{
    Request request = addressed(*this, Method::Get, {"projects", project_id, "voice-instructions"});
    return send<project_voice::ProjectVoiceReply>(std::move(request), token).map(&voice_of);
}

// Sends the same body as save_voice_seed; the address and the reply's envelope are what keep the
// two apart.
ApiCall<project_voice::ProjectVoice> Client::save_project_voice(std::string_view token, std::string_view project_id,
                                                                std::string_view text, std::uint64_t revision) const
{
    Request request = addressed(*this, Method::Put, {"projects", project_id, "voice-instructions"});
    with_body(request, text_and_revision(text, revision));
    return send<project_voice::ProjectVoiceReply>(std::move(request), token).map(&voice_of);
}

ApiCall<result_ratings::ResultRating> Client::result_rating(std::string_view token, std::string_view operation_id,
                                                            std::uint32_t result_version) const
{
    Request request = addressed(*this, Method::Get, {"ai-result-ratings"});
    // The path holds no identifier, so these two parameters pick the rating. The version is turned
    // into decimal text first: version 3 is sent as "3".
    request.query("operation_id", operation_id).query("result_version", fmt::format("{}", result_version));
    return send<result_ratings::ResultRating>(std::move(request), token);
}

// Operation and version travel in the body here, not in the query as in result_rating. Withdrawn
// is a vote like the other two, so it goes through this call as well.
ApiCall<result_ratings::ResultRating> Client::rate_result(std::string_view token, std::string_view operation_id,
                                                          std::uint32_t result_version, result_ratings::Vote rating,
                                                          std::uint32_t expected_revision) const
{
    Request request = addressed(*this, Method::Put, {"ai-result-ratings"});
    with_body(request, json::write_json(json::voice_wire::Rating{operation_id, result_version, rating, expected_revision}));
    return send<result_ratings::ResultRating>(std::move(request), token);
}

}  // namespace api
