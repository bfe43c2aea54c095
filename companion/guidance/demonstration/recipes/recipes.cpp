// The registry: the one place that maps a walkthrough's guidance to the recipe it plays.

#include "companion/guidance/demonstration/recipes/recipes.h"

#include <fmt/format.h>

#include "companion/guidance/demonstration/recipes/caret.h"
#include "companion/guidance/demonstration/recipes/outline.h"
#include "companion/guidance/demonstration/recipes/rewrite.h"
#include "companion/guidance/demonstration/recipes/settings.h"
#include "companion/guidance/demonstration/recipes/workspace.h"
#include "companion/guidance/demonstration/recipes/writing.h"

namespace workspace::vael::guidance::demonstration {

// Maps a walkthrough's guidance to the steps it plays, building the list anew on each call. This
// check builds one and throws it away, so it cannot drift from the table in `steps`. An empty
// recipe still counts as playable: search returns one, and only a missing recipe gives false.
// Passing false for the project is harmless, since it changes only which parts the tour has, not
// whether there is a tour. Rewrite and Voice & Style turn the guidance's variant into arguments
// first, and a variant they don't know falls back to a general walkthrough.
bool playable(api::vael::context::Guidance const& guidance) { return recipes::steps(guidance, false).has_value(); }

}  // namespace workspace::vael::guidance::demonstration

namespace workspace::vael::guidance::demonstration::recipes {

namespace {

using api::vael::context::Capability;

// Keeps the order of the parts and of the steps within each; an empty part adds nothing. The steps
// are copied, because the elements of an initializer list are const and cannot be moved from.
Recipe joined(std::initializer_list<Recipe> parts)
{
    Recipe all;
    for (auto const& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// `key` is matched against the start of the variant, `word` goes into the control's id and `label`
// into the caption.
struct VoiceFeature {
    std::string_view key;
    std::string_view word;
    std::string_view label;
};

}  // namespace

// Splits the variant into a feature's key and a rest, and builds the id from both:
// "page_draft_style" matches `page_draft`, leaves "_style" and gives
// "settings.voice.dari-vuzar.style".
std::optional<std::pair<std::string, std::string>> voice_style_control(std::optional<std::string> const& variant)
{
    constexpr VoiceFeature features[] = {{"caret", "vevuz-uvorad", "Caret"}, {"page_draft", "dari-vuzar", "Dari Vuzar"}};
    if (!variant) {
        return std::nullopt;
    }
    std::string_view const said = *variant;
    for (auto const& f : features) {
        // Only a prefix test; the rest decides. "caret_tone" passes it, matches none of the three
        // endings, and ends as no control at all.
        if (!said.starts_with(f.key)) {
            continue;
        }
        auto const rest = said.substr(f.key.size());
        if (rest.empty()) {
            return std::pair{fmt::format("settings.voice.{}", f.word),
                             fmt::format("These are {}\u2019s voice and style controls: its model, base style, characteristics "
                                         "and custom instructions. Changes here save automatically; I haven\u2019t changed any "
                                         "values.",
                                         f.label)};
        }
        if (rest == "_style") {
            return std::pair{fmt::format("settings.voice.{}.style", f.word),
                             fmt::format("This is {}\u2019s base style. Choosing a style saves it for {}; I haven\u2019t changed it.",
                                         f.label, f.label)};
        }
        if (rest == "_instructions") {
            return std::pair{fmt::format("settings.voice.{}.instructions", f.word),
                             fmt::format("These are {}\u2019s custom instructions. Write how {} should sound; your text saves "
                                         "automatically. I haven\u2019t changed it.",
                                         f.label, f.label)};
        }
    }
    // Reached by an unknown feature and by a known one with an unknown ending. `voice_style`
    // answers both by showing the sections in general.
    return std::nullopt;
}

namespace {

// Settings and then its Voice & Style part are opened first in both cases, since what follows
// points at controls inside them.
Recipe voice_style(std::optional<std::string> const& variant)
{
    Recipe recipe{settings::open_settings(), settings::open_voice_style()};
    if (auto const control = voice_style_control(variant)) {
        // `control` ends with this call while the step plays later, so its texts travel as
        // `SharedString` and not as views.
        recipe.push_back(settings::voice_style_control(util::SharedString(control->first), util::SharedString(control->second)));
        return recipe;
    }
    return joined({recipe, settings::voice_style_sections()});
}

// The variant, whole and case-sensitive, names a menu or one of its options; anything else
// explores Rewrite from Polish.
Recipe rewrite_of(std::optional<std::string> const& variant)
{
    // `label` is the name the captions use, and `option` tells a single option from a whole menu:
    // only an option's key is passed on. `group` is the menu to open, for an option the one that
    // contains it.
    struct Row {
        std::string_view variant;
        std::string_view label;
        bool option;
        RewriteMenu group;
    };
    constexpr Row rows[] = {
        {"polish", "Polish", false, RewriteMenu::Polish},
        {"deepen", "Deepen", false, RewriteMenu::Deepen},
        {"enhance", "Enhance", false, RewriteMenu::Enhance},
        {"flow", "Rewrite", true, RewriteMenu::Polish},
        {"tighten", "Rewrite", true, RewriteMenu::Polish},
        {"clarify", "Rewrite", true, RewriteMenu::Polish},
        {"strengthen", "Rewrite", true, RewriteMenu::Polish},
        {"voice", "Rewrite", true, RewriteMenu::Deepen},
        {"enrich", "Rewrite", true, RewriteMenu::Deepen},
        {"interiority", "Rewrite", true, RewriteMenu::Deepen},
        {"cut_exposition", "Rewrite", true, RewriteMenu::Deepen},
        {"show_dont_tell", "Rewrite", true, RewriteMenu::Deepen},
        {"heighten", "Rewrite", true, RewriteMenu::Enhance},
        {"dialogue", "Rewrite", true, RewriteMenu::Enhance},
        {"foreshadow", "Rewrite", true, RewriteMenu::Enhance},
        {"change_pov", "Rewrite", true, RewriteMenu::Enhance},
        {"change_tense", "Rewrite", true, RewriteMenu::Enhance},
    };
    for (auto const& row : rows) {
        // "tighten" plays as `rewrite("Rewrite", "tighten", Polish)`, while "polish" plays as
        // `rewrite("Polish", nullopt, Polish)` and leaves the option to the recipe. With no
        // variant each row fails and the loop falls through.
        if (variant && *variant == row.variant) {
            // The key is the table's own literal, which outlives every step that holds it.
            return rewrite::rewrite(row.label, row.option ? std::optional(row.variant) : std::nullopt, row.group);
        }
    }
    // The missing group is the signal here: `open_menu` and `ask_once` take it as a request to
    // explore, and use Polish and its Smooth Flow option.
    return rewrite::rewrite("Rewrite", std::nullopt, std::nullopt);
}

}  // namespace

std::optional<Recipe> steps(api::vael::context::Guidance const& guidance, bool in_project)
{
    namespace ws = recipes::workspace;
    bool const profile_name = guidance.field == api::vael::context::ProfileField::name;
    // Without a `default`, a compiler that warns about unhandled enumerators can point out a
    // capability missing from the table. Until it has a case, it ends at the last line and isn't
    // playable.
    switch (guidance.capability) {
    case Capability::rewrite:
        return rewrite_of(guidance.variant);
    case Capability::caret:
        return caret::caret(guidance.variant);
    case Capability::page_draft:
        return outline::page_draft();
    case Capability::scene_draft:
        return outline::scene_draft();
    case Capability::scene_edit:
        return outline::scene_edit();
    case Capability::scene_move:
        return outline::scene_move();
    case Capability::scene_delete:
        return outline::scene_delete();
    case Capability::checks:
        return writing::checks();
    case Capability::settings:
        return settings::settings(profile_name);
    case Capability::project:
        return ws::library(true);
    case Capability::voice_style:
        return voice_style(guidance.variant);
    case Capability::library:
        return ws::library(false);
    case Capability::search:
        // Search is taught by guiding; its demonstration has nothing to play.
        return Recipe{};
    case Capability::page:
        return ws::page();
    case Capability::canvas:
        return ws::canvas(false);
    case Capability::canvas_card:
        return ws::canvas(true);
    case Capability::chat:
        return ws::chat();
    case Capability::import:
        return writing::transfer(false, std::nullopt, std::nullopt, ws::open_options());
    case Capability::export_:
        return writing::transfer(true, guidance.format, guidance.scope, ws::open_options());
    case Capability::appearance:
        // The inner braces make a recipe of the single step, since `joined` takes whole recipes.
        return joined({{ws::open_options()}, writing::appearance()});
    case Capability::theme:
        return Recipe{settings::open_settings(), settings::theme()};
    case Capability::minimal_mode:
        return ws::minimal_mode(ws::open_options());
    case Capability::navigation:
        return ws::navigation();
    case Capability::rename:
        return ws::rename(guidance.target == api::vael::run::Renamed::project);
    case Capability::canvas_link:
        return Recipe{ws::open_canvas(), ws::canvas_link()};
    case Capability::tour:
        // The page and canvas parts need a project to show, so outside one the tour has only the
        // library and the settings, in that order.
        if (in_project) {
            return joined({ws::page(), ws::canvas(false), settings::settings(false), ws::library(false)});
        }
        return joined({ws::library(false), settings::settings(false)});
    case Capability::delete_page:
        return Recipe{ws::delete_page()};
    case Capability::move_page:
        return Recipe{ws::move_page()};
    case Capability::card_edit:
        return Recipe{ws::open_canvas(), ws::card_edit()};
    }
    return std::nullopt;
}

}  // namespace workspace::vael::guidance::demonstration::recipes
