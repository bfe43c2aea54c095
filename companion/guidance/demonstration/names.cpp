// The controls a demonstration may press: by name, by the walkthrough allow-list, Rewrite's
// options and the Caret suggestions. Ids are compared byte for byte.

#include <algorithm>
#include <array>

#include "companion/guidance/demonstration/act.h"

namespace workspace::vael::guidance::demonstration {

namespace {

// Decides which control ids a demonstration can reach, and turns short names and keys into full
// ids. The tables and prefixes are fixed at compile time, and the lookups return views into string
// literals, which stay valid for the whole run. Pressing in act.cpp asks here before it makes a
// press, and an empty answer or false becomes a refusal there.
constexpr std::array<std::string_view, 28> allow_list{
    "editor.minimal",
    "editor.minimal.exit",
    "editor.options",
    "editor.appearance",
    "editor.appearance.font",
    "editor.appearance.size",
    "editor.appearance.width",
    "editor.import",
    "editor.export",
    "editor.chat",
    "chat.sessions",
    "app.search",
    "app.sidebar.open",
    "import.close",
    "export.close",
    "settings.voice.vevuz-uvorad.style",
    "settings.voice.dari-vuzar.style",
    "export.format",
    "export.format.option.pdf",
    "export.format.option.docx",
    "export.format.option.md",
    "export.format.option.txt",
    "export.pages",
    "export.pages.option.current_page",
    "export.pages.option.all",
    "editor.outline.add",
    "editor.outline.scene",
    "editor.outline.continue",
};

// Each entry has to start with rewrite_option_prefix, since the lookup cuts that many characters
// off without comparing them. The array size has to match the list too: a spare slot would be an
// empty view, and cutting it would throw.
constexpr std::array<std::string_view, 14> rewrite_options{
    "editor.rewrite.option.flow",          "editor.rewrite.option.voice",         "editor.rewrite.option.enrich",
    "editor.rewrite.option.tighten",       "editor.rewrite.option.clarify",       "editor.rewrite.option.heighten",
    "editor.rewrite.option.dialogue",      "editor.rewrite.option.strengthen",    "editor.rewrite.option.foreshadow",
    "editor.rewrite.option.change_pov",    "editor.rewrite.option.interiority",   "editor.rewrite.option.change_tense",
    "editor.rewrite.option.cut_exposition", "editor.rewrite.option.show_dont_tell",
};

constexpr std::string_view rewrite_option_prefix = "editor.rewrite.option.";
constexpr std::string_view caret_suggestion_prefix = "editor.caret.option.";

}  // namespace

std::string_view target(Named named)
{
    switch (named) {
    case Named::CreateProject:
        return "library.create_project";
    case Named::Profile:
        return "app.profile";
    case Named::Checks:
        return "editor.checks";
    case Named::CriticalMistakes:
        return "editor.checks.run.critical_mistakes";
    case Named::Outline:
        return "editor.outline";
    case Named::OutlineSettings:
        return "editor.outline.settings";
    case Named::FlowOption:
        return "editor.rewrite.option.flow";
    case Named::Caret:
        return "editor.caret";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new enumerator lacks a case.
    return {};
}

std::string_view target(RewriteMenu menu)
{
    switch (menu) {
    case RewriteMenu::Polish:
        return "editor.rewrite.polish";
    case RewriteMenu::Deepen:
        return "editor.rewrite.deepen";
    case RewriteMenu::Enhance:
        return "editor.rewrite.enhance";
    }
    return {};
}

// The whole id must match: "editor.export" passes, but "editor.export.option" does not.
bool allowed(std::string_view id) { return std::ranges::find(allow_list, id) != allow_list.end(); }

std::optional<std::string_view> rewrite_option_target(std::string_view key)
{
    for (std::string_view const option : rewrite_options) {
        // The prefix is 22 characters long, so "editor.rewrite.option.flow" leaves "flow" to
        // compare with the key. A full id given as the key matches nothing.
        if (option.substr(rewrite_option_prefix.size()) == key) {
            return option;
        }
    }
    return std::nullopt;
}

// Goes by the prefix alone, with no list behind it. "editor.caret", the control of Named::Caret,
// does not pass.
bool is_caret_suggestion(std::string_view id) { return id.starts_with(caret_suggestion_prefix); }

}  // namespace workspace::vael::guidance::demonstration
