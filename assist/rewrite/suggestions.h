#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assist/rewrite/rewrite.h"

// Which of the four suggestible rewrites to offer for a passage, from a few plain measures of it:
// sentence length, adverbs, dialogue and the occurrences of some telling word lists. The same
// measures feed the suggested prompts of the instruct composer.
namespace assist::rewrite::suggestions {

using Words = std::span<std::string_view const>;

// The lists, in lower case; a multi-word entry is searched with its single blanks.
inline constexpr std::array<std::string_view, 9> perception_words{"saw", "noticed", "felt", "heard", "realized", "thought", "knew", "watched", "looked"};
inline constexpr std::array<std::string_view, 7> expletive_openings{"there was", "there were", "there is", "there are", "it was", "it is", "there had been"};
inline constexpr std::array<std::string_view, 12> backstory_markers{"used to", "would always", "for years", "back then", "in those days", "since then", "before that", "after that", "had always", "had been", "remembered", "once"};
inline constexpr std::array<std::string_view, 12> named_emotions{"afraid", "angry", "furious", "sad", "happy", "nervous", "anxious", "ashamed", "lonely", "terrified", "upset", "uneasy"};
inline constexpr std::array<std::string_view, 7> telling_verbs{"felt", "realized", "knew", "remembered", "wanted", "understood", "decided"};
inline constexpr std::array<std::string_view, 11> uncertainty_words{"if", "unless", "until", "might", "maybe", "perhaps", "not yet", "too late", "somewhere", "outside", "before"};
inline constexpr std::array<std::string_view, 10> conflict_words{"but", "instead", "hesitated", "refused", "warned", "argued", "snapped", "demanded", "stalled", "resisted"};
inline constexpr std::array<std::string_view, 8> first_person_words{"i", "me", "my", "mine", "we", "us", "our", "ours"};
inline constexpr std::array<std::string_view, 9> third_person_words{"he", "she", "they", "him", "her", "his", "hers", "their", "theirs"};
inline constexpr std::array<std::string_view, 31> past_tense_words{
    "was", "were", "had", "did", "walked", "said", "looked", "started", "ended", "turned", "went", "came", "made", "took", "found", "asked",
    "told", "opened", "closed", "stopped", "began", "seemed", "stood", "sat", "kept", "hummed", "dropped", "surged", "adjusted", "ran", "initiated"};
inline constexpr std::array<std::string_view, 60> present_tense_words{
    "is", "are", "has", "have", "do", "does", "walk", "walks", "say", "says", "look", "looks", "start", "starts", "end",
    "ends", "turn", "turns", "go", "goes", "come", "comes", "make", "makes", "take", "takes", "find", "finds", "ask", "asks",
    "tell", "tells", "open", "opens", "close", "closes", "stop", "stops", "begin", "begins", "seem", "seems", "stand", "stands", "sit",
    "sits", "keep", "keeps", "hum", "hums", "drop", "drops", "surge", "surges", "adjust", "adjusts", "run", "runs", "initiate", "initiates"};

// Whole-word occurrences of the entries in `text` (which the caller has lowered): each entry is
// searched case-sensitively, left to right, without overlaps, and counts where neither the byte
// before nor the byte after is a word character (ASCII letter, digit or "_").
std::size_t count(std::string_view text, Words words);

struct Analysis {
    std::size_t words = 0;
    double mean_sentence_length = 0;
    std::size_t paragraphs = 0;
    double dialogue_share = 0;
    std::size_t adverbs = 0;
    std::size_t perception = 0;
    std::size_t expletives = 0;
    std::size_t backstory = 0;
    std::size_t emotions = 0;
    std::size_t telling = 0;
    std::size_t questions = 0;
    std::size_t exclamations = 0;
    std::size_t uncertainty = 0;
    std::size_t conflict = 0;

    // The measures of the passage without the white space around it.
    static Analysis of(std::string_view passage);
};

// The four options the analysis scores, in the order that breaks ties between equal scores.
inline constexpr std::array<Rewrite, 4> scored{Rewrite::SharpenProse, Rewrite::CutExposition, Rewrite::Dramatize, Rewrite::RaiseTension};

// The score of one of the four scored options (0 for a passage under 12 words); 4 or more suggests it.
int score(Analysis const& analysis, Rewrite rewrite);

// At most three of the scored options, strongest first.
std::vector<Rewrite> suggested(std::string_view passage);

}  // namespace assist::rewrite::suggestions
