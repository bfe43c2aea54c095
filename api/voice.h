/*
 * Holds decoded replies about a project's voice and about ratings as plain values that own their
 * strings, so they can outlive the body they were read from. The two Reply types are one-member
 * envelopes, unwrapped before a caller of the client sees the inner record.
 */
#pragma once

#include <cstdint>
#include <string>

// A project's writing sample and voice description, and the writer's ratings of AI results.
namespace api::voice_seed {

// The order is the index into the wire names: Manuscript is 2 and is named "manuscript".
enum class VoiceSource { None, Seed, Manuscript };
enum class RefreshStatus { Pending, Running, Succeeded, Failed };

struct VoiceSeed {
    std::string text;
    std::uint64_t revision = 0;
    std::uint64_t word_count = 0;
    VoiceSource source = VoiceSource::None;
    RefreshStatus refresh_status = RefreshStatus::Pending;
    friend bool operator==(VoiceSeed const&, VoiceSeed const&) = default;
};

struct VoiceSeedReply {
    VoiceSeed voice_seed;
};

}  // namespace api::voice_seed

namespace api::project_voice {

struct ProjectVoice {
    std::string text;
    std::uint64_t revision = 0;
    friend bool operator==(ProjectVoice const&, ProjectVoice const&) = default;
};

struct ProjectVoiceReply {
    ProjectVoice voice_instructions;
};

}  // namespace api::project_voice

namespace api::result_ratings {

enum class Vote { Positive, Negative, Withdrawn };

struct ResultRating {
    std::string operation_id;
    std::uint32_t result_version = 0;
    Vote rating = Vote::Positive;
    std::uint32_t revision = 0;
    friend bool operator==(ResultRating const&, ResultRating const&) = default;
};

}  // namespace api::result_ratings
