#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The assistant's rewrite: version v of a text drops the filler words and splits every sentence
// over 48 - 8v words (over 40 for the first, the checks' long sentence) at the comma or
// conjunction nearest its middle, so later versions cut harder. Every rewrite the assistant makes,
// a "rewrite_request" or a chat turn that asks to tighten, is this rule.
namespace standin::assistant {

inline constexpr std::array<std::string_view, 8> filler_words{"very", "really", "just", "quite", "rather", "somewhat", "actually", "basically"};

// The text version `v` (from 1) makes of `text`.
std::string tightened(std::string_view text, std::uint32_t v);

// The sentence as the first version that changes it tightens it; none when no version does.
std::optional<std::string> tighter_sentence(std::string_view sentence);

struct RewriteVersion {
    std::uint32_t number = 0;
    std::string text;
    std::vector<std::string> warnings;
};

// The versions a request asks for, numbered from `first`. A version equal to one the writer
// already has (`avoid_texts`) or to one before it in the answer takes the next v, so regenerating
// gives something new while any version still can; one that changes nothing says so.
std::vector<RewriteVersion> rewrite_versions(std::string_view text, std::uint32_t count, std::uint32_t first,
                                             std::vector<std::string> const& avoid_texts);

}  // namespace standin::assistant
