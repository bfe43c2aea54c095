// Matching the outline's scenes to the caret by shared words.

#include "assist/caret/scene_context.h"

#include <algorithm>
#include <array>

#include <unicode/locid.h>

#include "assist/caret/analysis/units.h"
#include "util/utf8.h"

namespace assist::caret::scene_context {

namespace units = analysis::units;

namespace {

// Matched exactly against lowercased words, so every entry must be lowercase.
constexpr std::array<std::string_view, 38> stop_words{
    "about", "after", "again", "against", "before", "being", "between", "could", "every", "from",  "into",  "just",   "like",
    "longer", "more", "must", "nothing", "over", "same", "should", "than", "that", "their", "there", "these", "they",
    "this", "through", "under", "until", "very", "were", "what", "when", "where", "which", "while", "with"};

std::string trimmed(std::string_view text) { return std::string(units::trim(text)); }

// Blank texts add no separator either: "", "a" and "b" joined with ". " give "a. b".
template <typename Texts>
std::string joined_non_blank(Texts const& texts, std::string_view separator)
{
    std::string out;
    for (auto const& text : texts) {
        if (units::blank(text)) {
            continue;
        }
        if (!out.empty()) {
            out += separator;
        }
        out += text;
    }
    return out;
}

}  // namespace

// A word is an ASCII letter followed by at least two letters, apostrophes or hyphens: "it" is too
// short and "don't" is one word. The closing boundary makes "well-" before a space match only as
// "well".
pattern::Pattern const& word_pattern()
{
    // ICU's \b is Unicode-aware; the boundaries here are ASCII ones, spelled out as look-arounds.
    static pattern::Pattern const compiled(
        u"(?<![A-Za-z0-9_])[a-zA-Z][a-zA-Z'-]{2,}(?:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))",
        "the word pattern is valid");
    return compiled;
}

std::unordered_set<std::string> words(std::string_view text)
{
    icu::UnicodeString lowered = pattern::unicode(text);
    // The root locale keeps lowercasing the same on every machine. Under Turkish rules, for
    // example, "I" would become a dotless letter that the word pattern does not accept.
    lowered.toLower(icu::Locale::getRoot());
    std::unordered_set<std::string> found;
    for (auto const& [start, end] : word_pattern().matches(lowered)) {
        std::string word = pattern::utf8(lowered.tempSubStringBetween(start, end));
        if (std::ranges::find(stop_words, word) == stop_words.end()) {
            // A set, so a word repeated in the text counts once in the scoring.
            found.insert(std::move(word));
        }
    }
    return found;
}

std::string truncate(std::string_view text, std::size_t limit)
{
    if (units::length(text) <= limit) {
        return std::string(text);
    }
    std::size_t counted = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // One unit is kept free for the ellipsis. With a limit of 5, "abcdefg" stops after four
        // characters and becomes "abcd…".
        if (counted + 1 >= limit) {
            break;
        }
        auto const decoded = util::utf8::decode_lossy(text, i);
        counted += util::utf8::utf16_units(decoded.c);
        // The step is one whole decoded character, so the cut never falls inside a UTF-8 sequence.
        i += decoded.len;
    }
    // White space before the cut is dropped: "abc defg" with a limit of 5 gives "abc…", not "abc
    // …".
    std::string out(units::trim_end(text.substr(0, i)));
    out += "\u2026";
    return out;
}

std::optional<SceneContext> scene_context(std::vector<scenes::CaretScene> const& scenes, std::uint32_t page_number,
                                          analysis::CursorAnalysis const& analysis)
{
    // The candidates point into `scenes` and are used only within this call, so nothing is copied
    // for the sorting.
    std::vector<scenes::CaretScene const*> candidates;
    for (auto const& scene : scenes) {
        if (scene.page_number == page_number) {
            candidates.push_back(&scene);
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    // The sort is stable, so scenes with the same `order` keep their sequence in the list. That
    // sequence matters below, where position decides ties and neighbours.
    std::ranges::stable_sort(candidates, {}, [](scenes::CaretScene const* scene) { return scene->order; });

    std::array<std::string_view, 4> const focus_texts{analysis.preceding_text, analysis.current_sentence,
                                                      analysis.place.current_paragraph, analysis.following_snippet};
    auto const focus = words(joined_non_blank(focus_texts, "\n"));
    // Stays empty when no scene shares a word with the text around the caret.
    std::optional<std::size_t> active;
    std::size_t best = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        auto const& scene = *candidates[i];
        std::vector<std::string> own_texts{trimmed(scene.title), trimmed(scene.summary)};
        for (auto const& name : scene.characters) {
            own_texts.push_back(trimmed(name));
        }
        auto const own = words(joined_non_blank(own_texts, " "));
        // The score is the number of distinct words around the caret that also occur in the
        // scene's title, summary or character names. Scores of 2, 3 and 3 make the third scene
        // active.
        std::size_t const score = static_cast<std::size_t>(std::ranges::count_if(focus, [&](auto const& w) { return own.contains(w); }));
        // On equal scores the later scene wins.
        if (score > 0 && score >= best) {
            best = score;
            active = i;
        }
    }
    std::size_t from = 0;
    std::size_t to = candidates.size();
    if (candidates.size() > 1 && active) {
        // The window is the active scene and its direct neighbours, cut off at the ends of the
        // list. With five scenes and index 2 active it covers 1 to 3; with index 0 active it
        // covers 0 and 1.
        from = *active == 0 ? 0 : *active - 1;
        to = std::min(*active + 2, candidates.size());
    }
    std::vector<std::string> lines;
    // Without an active scene the window is the whole page, and the limit of three lines applies.
    // Blank scenes do not count towards it, so later ones can take their place.
    for (std::size_t i = from; i < to && lines.size() < 3; ++i) {
        std::array<std::string, 2> const parts{trimmed(candidates[i]->title), trimmed(candidates[i]->summary)};
        std::string const line = truncate(joined_non_blank(parts, ". "), 160);
        if (!units::blank(line)) {
            lines.push_back(line);
        }
    }
    SceneContext context{truncate(joined_non_blank(lines, " | "), 560), std::nullopt, std::nullopt, {}};
    if (!active) {
        // With neither an active scene nor any text for the page, there is nothing to send.
        if (context.page_summary.empty()) {
            return std::nullopt;
        }
        return context;
    }
    auto const& scene = *candidates[*active];
    // A blank title leaves the field unset rather than set to an empty string.
    if (std::string const title = trimmed(scene.title); !title.empty()) {
        context.active_scene_title = truncate(title, 80);
    }
    if (std::string const summary = trimmed(scene.summary); !summary.empty()) {
        context.active_scene_summary = truncate(summary, 220);
    }
    for (auto const& name : scene.characters) {
        std::string const kept = trimmed(name);
        // Names are compared after trimming, so "Ann" and " Ann " are listed once. The comparison
        // is case-sensitive.
        if (kept.empty() || std::ranges::find(context.active_scene_characters, kept) != context.active_scene_characters.end()) {
            continue;
        }
        // Tested after blanks and duplicates are skipped, so the limit is six different names, the
        // first ones in the scene's order.
        if (context.active_scene_characters.size() == 6) {
            break;
        }
        context.active_scene_characters.push_back(kept);
    }
    return context;
}

}  // namespace assist::caret::scene_context
