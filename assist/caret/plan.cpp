// Where a continuation's text goes: the intents of a place, their modes and the text's shaping.

#include "assist/caret/plan.h"

#include <array>

#include "assist/caret/analysis/units.h"
#include "util/utf8.h"

namespace assist::caret::plan {

namespace units = analysis::units;
using analysis::PositionType;

// Takes the white space on both sides along with the newlines, so "a \n\n b" is a single match and
// becomes "a b" when replaced by one space.
pattern::Pattern const& inline_break()
{
    static pattern::Pattern const compiled(u"\\p{White_Space}*\\n+\\p{White_Space}*", "the line-break pattern is valid");
    return compiled;
}

// Needs two newlines with nothing but white space between them. A single newline is no paragraph
// break and is left for `inline_break`.
pattern::Pattern const& paragraph_break()
{
    static pattern::Pattern const compiled(u"\\n\\p{White_Space}*\\n", "the paragraph-break pattern is valid");
    return compiled;
}

pattern::Pattern const& spaces()
{
    static pattern::Pattern const compiled(u" {2,}", "the spaces pattern is valid");
    return compiled;
}

namespace {

// The set a kind gives when the boundary context decides nothing.
constexpr std::array<IntentSet, 15> set_of_kind{
    IntentSet::ParagraphEdge,  IntentSet::ParagraphEdge, IntentSet::ParagraphEdge, IntentSet::InsideSentence,
    IntentSet::ByDialogue,     IntentSet::ByDialogue,    IntentSet::ByDialogue,    IntentSet::ParagraphEdge,
    IntentSet::ParagraphEdge,  IntentSet::ParagraphEdge, IntentSet::ByDialogue,    IntentSet::AfterSentence,
    IntentSet::AfterSentence,  IntentSet::InsideSentence, IntentSet::AfterSentence};

}  // namespace

IntentSet intent_set(std::optional<analysis::Place> const& place)
{
    if (!place) {
        return IntentSet::AfterSentence;
    }
    PositionType const kind = place->position_type;
    auto const& context = place->boundary_context;
    // The dialogue kinds are tested first, so they win over whatever the boundary context says.
    if (kind == PositionType::AfterDialogue || kind == PositionType::BeforeDialogue || kind == PositionType::AfterDialogueParagraph ||
        kind == PositionType::DialogueParagraphEnd) {
        return IntentSet::ByDialogue;
    }
    // A paragraph that ends without sentence punctuation has an unfinished sentence to go on with.
    // This must come before the general paragraph test below, which would give `ParagraphEdge` for
    // the same place.
    if (kind == PositionType::ParagraphEnd && context.paragraph_boundary && !context.after_sentence_punctuation) {
        return IntentSet::InsideSentence;
    }
    if (context.inside_word) {
        return IntentSet::InsideSentence;
    }
    if (context.paragraph_boundary) {
        return IntentSet::ParagraphEdge;
    }
    if (context.sentence_boundary) {
        return IntentSet::AfterSentence;
    }
    if (context.between_words) {
        return IntentSet::InsideSentence;
    }
    // The table is indexed by the kind's ordinal, so its fifteen entries must stay in the order of
    // `PositionType`, and a new kind needs an entry of its own.
    return set_of_kind[static_cast<std::size_t>(kind)];
}

std::uint8_t mode_for(std::uint8_t intent, IntentSet set)
{
    // The cases are indexes into `generation::intents`: 3 is "start_new_paragraph" and 12 is
    // "continue_scene", for example. Reordering that array changes the placement here without any
    // compile error.
    switch (intent) {
    case 3:
    case 9:
    case 10:
    case 12:
        return 2;
    case 8:
        // New dialogue is placed inline only after a sentence. In the other three sets it gets a
        // paragraph of its own.
        return set == IntentSet::AfterSentence ? 0 : 2;
    case 6:
        return set == IntentSet::ByDialogue ? 1 : 0;
    case 11:
        return 1;
    default:
        return 0;
    }
}

std::string shaped(std::string_view text, std::uint8_t mode, std::string_view before, std::string_view after)
{
    icu::UnicodeString whole = pattern::unicode(text);
    // Only the text before the first paragraph break is kept: "One.\n\nTwo." becomes "One.". This
    // must happen before the newlines are folded into spaces below, after which no break could be
    // found.
    if (auto const breaks = paragraph_break().matches(whole); !breaks.empty()) {
        whole.truncate(breaks.front().first);
    }
    std::string line = pattern::utf8(whole);
    line = std::string(units::trim_end(line));
    line = pattern::utf8(inline_break().replaced(pattern::unicode(line), u" "));
    line = pattern::utf8(spaces().replaced(pattern::unicode(line), u" "));
    std::string const t(units::trim(line));
    // A paragraph of its own has no neighbours to be joined to, so mode 2 returns before `before`
    // and `after` are looked at.
    if (mode == 2 || t.empty()) {
        return t;
    }
    char32_t const left = units::first_char(before);
    char32_t const right = units::first_char(after);
    // Letters or digits on both sides mean that the caret splits a word, where no inline text
    // fits.
    if (!before.empty() && !after.empty() && units::letter_or_digit(left) && units::letter_or_digit(right)) {
        return {};
    }
    // A straight quote can open or close. After `"`, the text "Yes" stays "Yes" in mode 0, while
    // mode 1 takes the quote as a closing one and gives " Yes".
    std::u32string_view const openers = mode == 0 ? std::u32string_view(U"[({'\"\u201C\u2018-") : std::u32string_view(U"[({\u201C\u2018-");
    std::u32string_view const closers = U"!),.:;?]}";
    std::string out;
    // After "d", the text "and then" gets a leading space, but ", and then" gets none because it
    // begins with a closer.
    if (!before.empty() && !util::utf8::is_white_space(left) && openers.find(left) == std::u32string_view::npos &&
        closers.find(units::first_char(t)) == std::u32string_view::npos) {
        out += ' ';
    }
    out += t;
    // The trailing space is added only where two words would otherwise run together, so none is
    // put before punctuation or existing white space.
    if (units::letter_or_digit(units::last_char(t)) && !after.empty() && units::letter_or_digit(right)) {
        out += ' ';
    }
    return out;
}

}  // namespace assist::caret::plan
