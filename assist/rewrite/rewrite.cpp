// The ready-made rewrites, their groups, labels and targets.

#include "assist/rewrite/rewrite.h"

#include <algorithm>
#include <array>

#include "assist/rewrite/suggestions.h"
#include "util/ascii.h"

namespace assist::rewrite {

namespace {

// Turns a rewrite or a group into what the interface and the service need by indexing constant
// tables with the enum's value. The accessors return views into string literals, which stay valid
// for the whole run. Menu labels are derived from the title-case labels rather than stored. The
// targets offered for a passage depend on word counts from the suggestions code, and a group's
// members depend on the suggestions handed in. Nothing here keeps state between calls.
struct Option {
    std::string_view label;
    std::string_view key;
    std::string_view target_id;
    Group group;
    bool suggestible;
};

// Rows must stand in the order of Rewrite, because option() uses the enum's value as the index:
// ChangePov is 12 and so reads the thirteenth row. A row left out would still compile and leave an
// empty one at the end.
constexpr std::array<Option, rewrite_count> options{{
    {"Sharpen Prose", "strengthen", "editor.rewrite.option.strengthen", Group::Polish, true},
    {"Smooth Flow", "flow", "editor.rewrite.option.flow", Group::Polish, false},
    {"Tighten", "tighten", "editor.rewrite.option.tighten", Group::Polish, false},
    {"Clarify", "clarify", "editor.rewrite.option.clarify", Group::Polish, false},
    {"Deepen Description", "enrich", "editor.rewrite.option.enrich", Group::Deepen, false},
    {"Cut Exposition", "cut_exposition", "editor.rewrite.option.cut_exposition", Group::Deepen, true},
    {"Dramatize", "show_dont_tell", "editor.rewrite.option.show_dont_tell", Group::Deepen, true},
    {"Add Interiority", "interiority", "editor.rewrite.option.interiority", Group::Deepen, false},
    {"Strengthen Voice", "voice", "editor.rewrite.option.voice", Group::Deepen, false},
    {"Raise Tension", "heighten", "editor.rewrite.option.heighten", Group::Enhance, true},
    {"Add Foreshadowing", "foreshadow", "editor.rewrite.option.foreshadow", Group::Enhance, false},
    {"Improve Dialogue", "dialogue", "editor.rewrite.option.dialogue", Group::Enhance, false},
    {"Change POV", "change_pov", "editor.rewrite.option.change_pov", Group::Enhance, false},
    {"Change Tense", "change_tense", "editor.rewrite.option.change_tense", Group::Enhance, false},
}};

// The order matters to targets_for: entry 0 is paired with the first-person or past-tense words,
// entry 1 with the third-person or present-tense words.
constexpr std::array<Target, 2> points_of_view{{{"first_person", "First person"}, {"third_person_limited", "Third-person limited"}}};
constexpr std::array<Target, 2> tenses{{{"past", "Past tense"}, {"present", "Present tense"}}};

struct GroupRow {
    std::string_view name;
    ui::icon::IconName icon;
    std::string_view target_label;
    std::string_view target_id;
};

// Indexed by Group, so the rows follow its order: Enhance is 2 and reads the last one.
constexpr std::array<GroupRow, 3> group_rows{{
    {"Polish", ui::icon::IconName::Polish, "Rewrite: polish", "editor.rewrite.polish"},
    {"Deepen", ui::icon::IconName::Deepen, "Rewrite: deepen", "editor.rewrite.deepen"},
    {"Enhance", ui::icon::IconName::Enhance, "Rewrite: enhance", "editor.rewrite.enhance"},
}};

// The index is not checked, so the value must be a declared enumerator.
Option const& option(Rewrite rewrite) { return options[static_cast<std::size_t>(rewrite)]; }
GroupRow const& group_row(Group group) { return group_rows[static_cast<std::size_t>(group)]; }

// Digits count as capitals, and a single capital letter passes too. "POV" is kept as it is, "Pov"
// is not.
bool is_acronym(std::string_view word)
{
    return std::ranges::all_of(word, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

}  // namespace

std::string_view label(Rewrite rewrite) { return option(rewrite).label; }

std::string menu_label(Rewrite rewrite) { return menu_label(label(rewrite)); }

// Walks the title blank by blank. "Change POV" gives "Change" untouched as the first word, then
// "POV" untouched as an acronym; "Sharpen Prose" ends as "Sharpen prose". An empty title returns
// an empty string on the first pass.
std::string menu_label(std::string_view title)
{
    std::string_view rest = title;
    std::string out;
    for (bool first = true;; first = false) {
        std::size_t const blank = rest.find(' ');
        std::string_view const word = rest.substr(0, blank);
        if (!first) {
            out += ' ';
        }
        if (first || is_acronym(word)) {
            out += word;
        } else {
            out += util::ascii::lowered(word);
        }
        // This return must come before the prefix is removed: on the last word blank is npos, and
        // adding 1 would wrap to 0 and repeat that word forever.
        if (blank == std::string_view::npos) {
            return out;
        }
        rest.remove_prefix(blank + 1);
    }
}

std::string_view service_key(Rewrite rewrite) { return option(rewrite).key; }
std::string_view target_id(Rewrite rewrite) { return option(rewrite).target_id; }
Group group_of(Rewrite rewrite) { return option(rewrite).group; }
bool suggestible(Rewrite rewrite) { return option(rewrite).suggestible; }

// The spans refer to constant arrays at namespace scope, so callers may keep them.
std::span<Target const> targets(Rewrite rewrite)
{
    switch (rewrite) {
    case Rewrite::ChangePov: return points_of_view;
    case Rewrite::ChangeTense: return tenses;
    default: return {};
    }
}

// Derived from targets(), so the two cannot disagree.
bool takes_target(Rewrite rewrite) { return !targets(rewrite).empty(); }

std::vector<Target> targets_for(Rewrite rewrite, std::string_view selected)
{
    auto const all = targets(rewrite);
    if (all.empty()) {
        return {};
    }
    // The word lists are in lower case and count() is case-sensitive, so "She" would be missed
    // without this.
    std::string const folded = util::ascii::lowered(selected);
    bool const pov = rewrite == Rewrite::ChangePov;
    using suggestions::Words;
    // The lists differ in length and so in type; wrapping each in Words gives both branches one
    // type.
    std::size_t const first = suggestions::count(folded, pov ? Words(suggestions::first_person_words) : Words(suggestions::past_tense_words));
    std::size_t const second =
        suggestions::count(folded, pov ? Words(suggestions::third_person_words) : Words(suggestions::present_tense_words));
    // The passage is in a form only when the other form's words are absent; then that one target
    // would change nothing.
    std::string_view current;
    // "She smiled at him" counts 0 first-person and 2 third-person words, so third person is
    // current and only first person is offered. When both counts are zero or both are positive,
    // current stays empty, matches no key and drops nothing.
    if (first > 0 && second == 0) {
        current = all[0].key;
    } else if (first == 0 && second > 0) {
        current = all[1].key;
    }
    std::vector<Target> offered;
    std::ranges::copy_if(all, std::back_inserter(offered), [&](Target const& target) { return target.key != current; });
    if (offered.empty()) {
        offered.assign(all.begin(), all.end());
    }
    return offered;
}

std::string_view name(Group group) { return group_row(group).name; }
ui::icon::IconName icon(Group group) { return group_row(group).icon; }
std::string_view target_label(Group group) { return group_row(group).target_label; }
std::string_view target_id(Group group) { return group_row(group).target_id; }

// Walking the enum keeps menu order whatever the order of `suggested`, and a duplicate there adds
// nothing. Polish with nothing suggested gives SmoothFlow, Tighten and Clarify; suggesting
// SharpenProse puts it in front of them.
std::vector<Rewrite> rewrites(Group group, std::span<Rewrite const> suggested)
{
    std::vector<Rewrite> members;
    for (std::size_t i = 0; i < rewrite_count; ++i) {
        auto const rewrite = static_cast<Rewrite>(i);
        if (group_of(rewrite) == group && (!suggestible(rewrite) || std::ranges::find(suggested, rewrite) != suggested.end())) {
            members.push_back(rewrite);
        }
    }
    return members;
}

}  // namespace assist::rewrite
