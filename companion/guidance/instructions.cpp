// Guide mode's sentence and target at every look.

#include "companion/guidance/instructions.h"

#include <span>
#include <utility>

#include <fmt/format.h>

#include "companion/guidance/titles.h"

namespace workspace::vael::guidance::instructions {

namespace {

using api::vael::context::Capability;
using api::vael::context::Guidance;
using Candidate = std::pair<std::string_view, std::string_view>;

// A target that is listed but not ready counts as hidden, since Glance::ready skips it.
bool shown(Glance const& glance, std::string_view id) { return glance.ready(id) != nullptr; }

// The first shown target whose id begins with `prefix`, in the glance's order.
std::optional<std::string> first_with(Glance const& glance, std::string_view prefix)
{
    // For menus whose options are known only by the start of their ids. With
    // "editor.caret.option.a" not ready and "editor.caret.option.b" ready, the second is returned.
    // The id is copied out, so the result does not depend on the glance.
    for (auto const& target : glance.targets) {
        if (target.ready && std::string_view(target.id).starts_with(prefix)) {
            return target.id;
        }
    }
    return std::nullopt;
}

// The order of the candidates decides, not the order of the targets in the window. That is why the
// lists below run from the control nearest the goal back to the way in: as the writer opens a menu
// or window, an earlier entry becomes ready and takes over at the next look.
std::optional<Pointer> first_shown(Glance const& glance, std::span<Candidate const> candidates)
{
    for (auto const& [id, instruction] : candidates) {
        if (shown(glance, id)) {
            return Pointer{std::string(instruction), std::string(id)};
        }
    }
    return std::nullopt;
}

// A list whose controls are all elsewhere sends the writer to the feature's view.
Pointer listed(Glance const& glance, Capability capability, std::span<Candidate const> candidates)
{
    if (auto found = first_shown(glance, candidates)) {
        return *found;
    }
    // Carries no target, so follow_walkthrough stops pointing and changes only the sentence. An
    // empty candidate list lands here every time.
    return Pointer{fmt::format("Open the {} view to continue. Its controls aren\u2019t available in the current view.", title(capability)),
                   std::nullopt};
}

// ---- the candidate lists ----

constexpr Candidate library[] = {
    {"library.create_project", "Your projects live here. Open one to continue writing, or use New Project to start another."},
    {"app.library", "Open Library to find your projects."},
};
// The open search field comes before the button that leads to it; with both ready, the writer is
// told to type, not to open Search again.
constexpr Candidate search[] = {
    {"search.query", "Type a phrase to find projects, pages, and chats. Use the arrows and Enter, or click a result, to open it."},
    {"app.search", "Open Search. You can also use Command or Control K."},
};
// A single entry with no way in: where New page is not ready, listed answers with its general
// sentence about opening the view.
constexpr Candidate page[] = {
    {"project.new-page", "Choose New page to add a blank writing page to this project. Give it a title and start writing or outlining."},
};
constexpr Candidate canvas[] = {
    {"canvas.create.character", "Add characters, locations, plot points, notes, items, or factions from this tray. Open a card to edit it, "
                                "and drag cards to organize your plan."},
    {"app.canvas", "Open Canvas to plan this project visually with cards."},
};
// Leads through the same tray as `canvas` but rests on the note entry and speaks of creating one
// card, where `canvas` explains planning as a whole.
constexpr Candidate canvas_card[] = {
    {"canvas.create.note", "Choose the card type you want from this tray. Creating a card saves it to your project. Open it to edit, then "
                           "drag it into place."},
    {"app.canvas", "Open Canvas first; its card tray is where you add characters, locations, and other ideas."},
};
constexpr Candidate chat[] = {
    {"chat.create", "Choose Create new chat to start a separate conversation. Older conversations stay in this menu."},
    {"chat.sessions", "Open the chat title menu to choose a conversation or create a new one."},
    {"editor.chat", "Open Chat beside your writing, then use its title menu to start a new conversation."},
};
constexpr Candidate import[] = {
    {"import.file", "Choose or drop a DOCX, PDF, Markdown, or plain-text file. Review the uploaded files, then press Import to add their "
                    "content."},
    {"editor.import", "Open Import to choose the file you want to bring into your project."},
    {"editor.options", "Open Options, then choose Import."},
};
// Serves an export for which no format was named, or whose Export button is not ready yet.
// Otherwise `special` answers first with the requested choices.
constexpr Candidate export_[] = {
    {"export.create", "Review the format and page selection, then press Export. Download the file when processing finishes."},
    {"editor.export", "Open Export to choose the file format and which pages to include."},
    {"editor.options", "Open Options, then choose Export."},
};
constexpr Candidate appearance[] = {
    {"editor.appearance.font", "Choose your font, size, alignment, and text width here. These preferences change the editor\u2019s "
                               "appearance."},
    {"editor.appearance", "Open Appearance to find the writing display controls."},
    {"editor.options", "Open Options, then Appearance."},
};
// The longest way in of these lists, from the profile menu through Settings and Preferences to the
// theme control. Putting app.profile earlier would hold the pointer on the menu for as long as its
// button stays ready.
constexpr Candidate theme[] = {
    {"settings.theme", "Choose Light, Dark, or System to change the app\u2019s appearance."},
    {"settings.preferences", "Choose Preferences for the app\u2019s theme and editor layout."},
    {"app.settings", "Open Settings, then Preferences."},
    {"app.profile", "Open your profile menu, then Settings and Preferences."},
};
// The exit control comes first because it being ready means the mode is already on, and the advice
// then turns from entering to leaving.
constexpr Candidate minimal_mode[] = {
    {"editor.minimal.exit", "Use this control to leave Minimal Mode and restore the normal workspace."},
    {"editor.minimal", "Choose Minimal Mode to hide the surrounding interface while writing."},
    {"editor.options", "Open Options, then choose Minimal Mode."},
};
// Leaving Minimal Mode goes ahead of everything else. New Project is last: it only tells the
// writer that this is Library, so a ready Library button wins over it.
constexpr Candidate navigation[] = {
    {"editor.minimal.exit", "Use this control to return from Minimal Mode."},
    {"project.current-page", "Choose a page to return to writing. Library takes you back to all your projects."},
    {"app.library", "Open Library to return to your projects."},
    {"library.create_project", "You\u2019re in Library. Choose a project to return to its writing pages."},
};
// The name itself comes first, then the button that opens the sidebar holding it, then Library for
// a writer with no project open.
constexpr Candidate rename_project[] = {
    {"project.rename", "Select the project name to edit it. Type the new name, then press Enter or click away to save; Escape keeps the "
                       "current name."},
    {"app.sidebar.open", "Open the sidebar; the project name at its top is where you rename the project."},
    {"app.library", "Open a project first; its name at the top of the sidebar is where you rename it."},
};
constexpr Candidate rename_page[] = {
    {"editor.page-title", "Select the page title to edit it. Type the new title, then press Enter or click away to save; Escape keeps "
                          "the current title."},
    {"project.current-page", "Open this page\u2019s menu in the page list and choose Rename."},
    {"app.library", "Open a project page first; its title is where you rename it."},
};
// Selecting a card is the step between the two ends: the surface entry asks for it, and the
// pointer moves to Connect once that control is ready.
constexpr Candidate canvas_link[] = {
    {"canvas.card.connect", "Choose Connect, pick the other card and how the two relate, then press Connect to save the link."},
    {"canvas.surface", "Select a card on the canvas, then choose Connect in the actions beside it to link it to another card."},
    {"app.canvas", "Open Canvas, then select the card you want to link."},
};
// Shows one stop per look, not a sequence: the first ready entry is the whole answer. In a project
// where New page and Canvas are both ready, the writer hears about pages.
constexpr Candidate tour[] = {
    {"project.new-page", "Your writing lives in pages. Use New page to add one, and the page list to move between them."},
    {"app.canvas", "Canvas is the project's planning space for characters, places and ideas."},
    {"library.create_project", "Your projects live in the Library. Open one to keep writing, or start a new one."},
    {"app.settings", "Settings holds your preferences and writing voice."},
    {"app.library", "Open the Library to see your projects."},
};
constexpr Candidate delete_page[] = {
    {"project.current-page", "Open this page's menu in the page list and choose Delete. The app asks you to confirm, and deleting can't "
                             "be undone."},
    {"app.library", "Open a project page first; its menu in the page list holds Delete."},
};
constexpr Candidate move_page[] = {
    {"project.current-page", "Your pages are listed here in order. To move one, ask me, for example \u201cMove this page to the start\u201d "
                             "or \u201cMove this page after Chapter 2\u201d."},
    {"app.library", "Open a project page first; then ask me to move it, for example \u201cMove this page to the end\u201d."},
};
constexpr Candidate card_edit[] = {
    {"canvas.surface", "Select a card on the Canvas to change its title and description. You can also ask me, for example \u201cRename the "
                       "Mara card to Mira\u201d."},
    {"app.canvas", "Open Canvas first; then select a card to change it, or ask me to."},
};
// Shared by settings and voice_style. The Voice & Style entry is ahead of the general one, so it
// wins whenever both are ready. With none of the three ready, `choose` falls back on the profile
// menu.
constexpr Candidate settings[] = {
    {"settings.models", "Open Voice & Style for writing voice and generation preferences. Changes save automatically."},
    {"settings.content", "These are your settings. Choose a section on the left, then change only the preferences you want. You can ask me "
                         "about any setting."},
    {"app.settings", "Choose Settings. I\u2019ll follow you there and show where the writing preferences live."},
};
// New draft is ahead of the New project button that reveals it, so the pointer moves on when the
// menu opens. Read by `project`, which adds its own last resort instead of the general sentence of
// `listed`.
constexpr Candidate project_candidates[] = {
    {"library.create_draft", "Choose New draft to create a project with its first page. You can rename the project after it opens."},
    {"library.create_project", "Open New project, then choose New draft. That creates a project with its first writing page."},
    {"library.create_project_card", "Use this card to create a project with its first page. You can rename the project after it opens."},
};
// The last entry has a second duty in this and the other scene lists: `scenes` speaks its sentence
// even when its control is hidden. Keep the way in at the end.
constexpr Candidate scene_draft[] = {
    {"editor.outline.guidance", "Describe the next story beats here, choose a scene count, then Generate when you are ready to add scenes."},
    {"editor.outline.scene", "Select a scene to edit its title and description. Add here lets you write a blank scene or continue from this "
                             "point."},
    {"editor.outline.empty", "Add story context, then generate your first scenes. You can edit them before using Dari Vuzar."},
    {"editor.outline", "Open Outline to plan the scenes in your story."},
};
// The description field is ahead of the scene row, so the advice moves from selecting a scene to
// editing it once the field is ready.
constexpr Candidate scene_edit[] = {
    {"editor.outline.description", "Change what happens in the scene here, or its title above. Your edits save to the outline."},
    {"editor.outline.scene", "Select a scene to change its title and description. You can also ask me, for example \u201cRename the second "
                             "scene to The Ferry\u201d."},
    {"editor.outline", "Open Outline to see this page's scenes, then select one to change it."},
};
constexpr Candidate scene_move[] = {
    {"editor.outline.scene", "This page's scenes are listed here in order. To move one, ask me, for example \u201cMove the last scene to the "
                             "start\u201d or \u201cPut The Storm before The Crossing\u201d."},
    {"editor.outline", "Open Outline to see this page's scenes in order; then ask me to move one, for example \u201cMove the last scene to "
                       "the start\u201d."},
};
constexpr Candidate scene_delete[] = {
    {"editor.outline.scene", "Select a scene to show its Delete scene button beside it. You can also ask me, for example \u201cDelete the "
                             "last scene\u201d, and say \u201cundo\u201d if you change your mind."},
    {"editor.outline", "Open Outline to see this page's scenes, then select one to delete it."},
};

Pointer project(Glance const& glance)
{
    if (auto found = first_shown(glance, project_candidates)) {
        return *found;
    }
    // `point` keeps this sentence in any case and attaches the Library button only if it is ready.
    return point(glance, "app.library", "Open the project library first. Then I can point out how to create a project.");
}

Pointer caret(Glance const& glance)
{
    // An open suggestion menu is tested before the caret control. Reversed, a caret that stays
    // ready would keep the pointer on itself while the choices are on screen.
    if (auto suggestion = first_with(glance, "editor.caret.option.")) {
        return Pointer{"Choose the kind of continuation you want. Caret uses the writing around your insertion point, then shows a "
                       "suggestion for you to review.",
                       std::move(suggestion)};
    }
    if (shown(glance, "editor.caret")) {
        return point(glance, "editor.caret",
                     "Move over the writing caret and open its suggestions. Choose a continuation, then review the result before "
                     "accepting it.");
    }
    // Reached when neither the options nor the caret control is ready, so the advice goes back to
    // placing the insertion point.
    return point(glance, "editor.document",
                 "Place the insertion point where you want to continue writing, with no text selected. Move over the caret to open "
                 "writing suggestions.");
}

// Works backwards from the result: a suggestion under way, then an empty page, then a missing
// selection, then open options, then the closed menus. Each test relies on the ones above it
// having failed, so moving one changes what the later sentences may assume.
Pointer rewrite(Glance const& glance)
{
    // Within this group Apply wins over the generating notice, and both win over the plain
    // preview, so a finished suggestion is never described as still being prepared.
    constexpr Candidate under_way[] = {
        {"editor.rewrite.apply", "Read the suggested version first; the words it added are marked. Apply keeps it; Delete or Escape keeps "
                                 "your original. After applying, the editor\u2019s Undo can reverse the change."},
        {"editor.rewrite.generating", "Rewrite is preparing a suggestion for your selected passage. Your original is unchanged. Wait for the "
                                      "suggestion to finish, then review it before choosing Apply."},
        {"editor.rewrite.preview", "Review this suggestion before applying it. Your original stays unchanged until you choose Apply."},
    };
    if (auto found = first_shown(glance, under_way)) {
        return *found;
    }
    // An absent value counts as an empty page. Coming through in_editor the value is present,
    // because that function has already turned away a window without a page editor.
    if (glance.page_empty.value_or(true)) {
        return point(glance, "editor.document",
                     "Write a sentence here first, then select the part you want to try rewriting. Vael will leave your text untouched "
                     "during this walkthrough.");
    }
    if (!glance.selected) {
        return point(glance, "editor.document",
                     "Select a sentence or paragraph here. The writing menu appears beside your selection. You can also hold Shift and use "
                     "the arrow keys.");
    }
    // Checked before the menus: with Polish open, the pointer belongs on an option, not on the
    // menu the writer has just opened.
    if (auto option = first_with(glance, "editor.rewrite.option.")) {
        return Pointer{"Choose a rewrite option to request a suggestion for just the selected passage. You\u2019ll review the result before "
                       "accepting it.",
                       std::move(option)};
    }
    constexpr Candidate menus[] = {
        {"editor.rewrite.polish", "This is Rewrite. Open Polish to see its options; Deepen and Enhance offer other changes. Your selection "
                                  "stays in place."},
        {"editor.rewrite.define", "This is Rewrite. Open Define to find Polish, Deepen and Enhance. Your selection stays in place."},
    };
    if (auto found = first_shown(glance, menus)) {
        return *found;
    }
    // There is a selection but none of its menus is ready, so the document itself is the target
    // and the sentence covers both a closed menu and a running generation.
    return point(glance, "editor.document",
                 "Your passage is selected. Return to the selection to show the writing menu; then choose a Rewrite option. If a generation "
                 "is running, wait for its preview.");
}

// The scene lists end in the candidate to fall back on, said even when its control is not shown.
Pointer scenes(Glance const& glance, std::span<Candidate const> candidates)
{
    if (auto found = first_shown(glance, candidates)) {
        return *found;
    }
    // Reads the last candidate without a check, so the list must not be empty. It differs from
    // `listed` in saying the feature's own way in, not a general sentence about a view.
    return Pointer{std::string(candidates.back().second), std::nullopt};
}

Pointer in_editor(Capability capability, Glance const& glance)
{
    // Tests whether the value is present, not what it says: a page with no text still passes,
    // while a window without a page editor sends the writer to Library.
    if (!glance.page_empty) {
        return point(glance, "app.library", "Open a manuscript page in a project first. I\u2019ll continue when its editor is ready.");
    }
    // Comes before every feature, since the sentence tells the writer that the controls are
    // missing at this width. With no target, the pointer is withdrawn as well.
    if (shown(glance, "editor.compact")) {
        return Pointer{fmt::format("{} controls aren\u2019t available in this compact editor. Open this page in a wider window or on a "
                                   "desktop to follow the walkthrough. You can still ask me how the feature works.",
                                   title(capability)),
                       std::nullopt};
    }
    switch (capability) {
    case Capability::rewrite:
    // Rewrite and caret share the preview controls, so an open preview is dealt with once for both
    // before they part. Accept is ahead of the preview itself, as it is the nearer decision.
    case Capability::caret: {
        constexpr Candidate previews[] = {
            {"editor.preview.accept", "Read the suggested version first. Accept keeps it; Dismiss or Escape keeps your original. After "
                                      "accepting, the editor\u2019s Undo can reverse the change."},
            {"editor.preview", "Choose a revision to request another suggestion, or go Back to Accept or Dismiss. Your original stays "
                               "unchanged until you accept."},
        };
        if (auto found = first_shown(glance, previews)) {
            return *found;
        }
        return capability == Capability::rewrite ? rewrite(glance) : caret(glance);
    }
    // The panel, once open, replaces the button that opens it as the target.
    case Capability::checks:
        if (shown(glance, "editor.checks.panel")) {
            return point(glance, "editor.checks.panel",
                         "Choose the check you want to run. Results appear here and mark issues in the manuscript. Opening this panel does "
                         "not rewrite your text.");
        }
        return point(glance, "editor.checks", "Open Checks to choose an editorial check and review its findings.");
    case Capability::scene_draft:
        return scenes(glance, scene_draft);
    case Capability::scene_edit:
        return scenes(glance, scene_edit);
    case Capability::scene_move:
        return scenes(glance, scene_move);
    case Capability::scene_delete:
        return scenes(glance, scene_delete);
    // Any other capability that on_the_page admits is answered with the advice on drafting below.
    // A new editor feature therefore needs its own case, or its writer is sent to Draft Page.
    default:
        break;
    }
    constexpr Candidate drafting[] = {
        {"editor.page_draft", "Draft Page uses this page\u2019s scenes and generation settings. Review the outline and word target first, then "
                              "press Draft Page when you want to generate writing."},
        {"editor.outline", "Open Outline to plan the page\u2019s scenes. Draft Page becomes available once those scenes are ready."},
    };
    if (auto found = first_shown(glance, drafting)) {
        return *found;
    }
    // The outline panel is the target only if it is ready; the sentence is given either way, so
    // this path always returns an instruction.
    return point(glance, "editor.outline.panel",
                 "Add or generate scenes in the outline first. Once they\u2019re ready, Draft Page uses that plan and your generation "
                 "settings.");
}

// ---- the special rules ----

std::optional<std::string> voice_style_target(std::string_view variant)
{
    bool const drafting = variant.starts_with("page_draft");
    std::string_view const word = drafting ? "dari-vuzar" : "vevuz-uvorad";
    // The number of leading characters to drop. "page_draft" has 10, so 11 also skips the
    // separator: "page_draft.tone" leaves "tone" and gives "settings.voice.dari-vuzar.tone". Any
    // other variant loses its first 6 characters.
    std::size_t const from = drafting ? 11 : 6;
    // The length is compared first because substr throws when the start lies past the end. A
    // variant no longer than the dropped part leaves nothing, and the id stops at the word.
    std::string_view rest = variant.size() > from ? variant.substr(from) : std::string_view();
    // A rest that would begin inside a character is no part of an id.
    if (!rest.empty() && (static_cast<unsigned char>(rest.front()) & 0xC0) == 0x80) {
        rest = {};
    }
    return rest.empty() ? fmt::format("settings.voice.{}", word) : fmt::format("settings.voice.{}.{}", word, rest);
}

std::string_view format_label(api::vael::command::ExportFormat format)
{
    using F = api::vael::command::ExportFormat;
    // These labels are spelled as in format_row of the export recipe, so a guided and a
    // demonstrated export name a format alike. Change both together.
    switch (format) {
    case F::pdf:
        return "PDF (.pdf)";
    case F::docx:
        return "Word (.docx)";
    case F::md:
        return "Markdown (.md)";
    case F::txt:
        return "Plain text (.txt)";
    }
    return {};
}

// Maps an option to the menu that holds it, so that a hidden option can still be led to: "tighten"
// gives "polish". The menu names themselves are not keys, and they and unknown words give nullopt.
std::optional<std::string_view> menu_of(std::string_view option)
{
    constexpr std::pair<std::string_view, std::string_view> options[] = {
        {"flow", "polish"},         {"tighten", "polish"},     {"clarify", "polish"},      {"strengthen", "polish"},
        {"voice", "deepen"},        {"enrich", "deepen"},      {"interiority", "deepen"},  {"cut_exposition", "deepen"},
        {"show_dont_tell", "deepen"}, {"heighten", "enhance"}, {"dialogue", "enhance"},    {"foreshadow", "enhance"},
        {"change_pov", "enhance"},  {"change_tense", "enhance"},
    };
    for (auto const& [key, menu] : options) {
        if (key == option) {
            return menu;
        }
    }
    return std::nullopt;
}

// Rules for a request that names one field, variant or format. They run before everything else in
// `choose`, so a match here also goes ahead of the page and compact-editor tests of in_editor. A
// nullopt means no control fits yet and the general advice applies.
std::optional<Pointer> special(Guidance const& guidance, Glance const& glance)
{
    switch (guidance.capability) {
    case Capability::settings:
        // The name fields are tried before the Profile section that holds them. If neither is
        // ready, the writer is led to Settings by the general list.
        if (guidance.field == api::vael::context::ProfileField::name) {
            if (shown(glance, "settings.profile.full_name")) {
                return point(glance, "settings.profile.full_name",
                             "Change your full name or display name here. Each saves when you leave the field.");
            }
            if (shown(glance, "settings.profile")) {
                return point(glance, "settings.profile", "Open Profile to change your name.");
            }
        }
        break;
    case Capability::voice_style:
        if (guidance.variant) {
            auto const id = voice_style_target(*guidance.variant);
            // The id is built from the request, so it may match no control at all. The test keeps
            // such a variant from being pointed at and leaves it to the `settings` list.
            if (id && shown(glance, *id)) {
                return point(glance, *id, "This is the control you asked about. Changes here save automatically.");
            }
        }
        break;
    case Capability::export_:
        // Needs a format as well as a ready Export button; a scope on its own does not count and
        // goes to the `export_` list.
        if (guidance.format && shown(glance, "export.create")) {
            // Stays empty without a scope, so the sentence still reads whole: "Choose PDF (.pdf)
            // as the format, then press Export." With docx and the whole manuscript it becomes
            // "Choose Word (.docx) as the format and Whole manuscript for the pages, then press
            // Export."
            std::string pages;
            if (guidance.scope) {
                pages = fmt::format(" and {} for the pages",
                                    *guidance.scope == api::vael::command::ExportScope::all ? "Whole manuscript" : "Current page");
            }
            return point(glance, "export.format",
                         fmt::format("Choose {} as the format{}, then press Export. Download the file when processing finishes.",
                                     format_label(*guidance.format), pages));
        }
        break;
    case Capability::rewrite:
        if (guidance.variant) {
            std::string_view const variant = *guidance.variant;
            // Polish, Deepen and Enhance are menus, and their ids lack the "option." part. The
            // flag keeps some other variant from matching a control under "editor.rewrite." by
            // chance, such as "preview" or "apply".
            bool const menu = variant == "polish" || variant == "deepen" || variant == "enhance";
            if (auto const id = fmt::format("editor.rewrite.{}", variant); menu && shown(glance, id)) {
                return point(glance, id, "This is the menu you asked about. Open it to see its options for your selected passage.");
            }
            if (auto const id = fmt::format("editor.rewrite.option.{}", variant); shown(glance, id)) {
                return point(glance, id, "Choose this option to request a suggestion. Your original stays unchanged until you choose Apply.");
            }
            // For "tighten" the trace is: editor.rewrite.option.tighten is hidden, its menu is
            // "polish", and editor.rewrite.polish is pointed at if ready. If not, Define below is
            // the last way in.
            if (auto const holder = menu_of(variant)) {
                if (auto const id = fmt::format("editor.rewrite.{}", *holder); shown(glance, id)) {
                    return point(glance, id, "Open this Rewrite menu to find the option you asked about.");
                }
            }
            if (shown(glance, "editor.rewrite.define")) {
                return point(glance, "editor.rewrite.define",
                             "Rewrite\u2019s menus are under Define. Open it to find the option you asked about.");
            }
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

}  // namespace

// The instruction is kept whatever the window shows; only the target depends on it. Callers can
// therefore use this as a last resort without testing the control first.
Pointer point(Glance const& glance, std::string_view target, std::string_view instruction)
{
    Pointer pointer{std::string(instruction), std::nullopt};
    if (shown(glance, target)) {
        pointer.target = std::string(target);
    }
    return pointer;
}

// Goes from the narrowest rule to the widest: the request's own details, then features of the page
// editor, then one list for each remaining capability. follow_walkthrough compares the result with
// what is already displayed, so the same situation should give the same words and target, or every
// frame would redraw.
Pointer choose(Guidance const& guidance, Glance const& glance)
{
    if (auto found = special(guidance, glance)) {
        return std::move(*found);
    }
    if (on_the_page(guidance.capability)) {
        return in_editor(guidance.capability, glance);
    }
    switch (guidance.capability) {
    case Capability::project:
        return project(glance);
    case Capability::settings:
    case Capability::voice_style:
        // Not sent through `listed`, because the profile menu is a real way in to name when no
        // settings control is ready.
        if (auto found = first_shown(glance, settings)) {
            return *found;
        }
        return point(glance, "app.profile", "Open your profile menu, then choose Settings.");
    case Capability::rename:
        // Every target other than project is treated as a page.
        return guidance.target == api::vael::run::Renamed::project ? listed(glance, guidance.capability, rename_project)
                                                                   : listed(glance, guidance.capability, rename_page);
    case Capability::library:
        return listed(glance, guidance.capability, library);
    case Capability::search:
        return listed(glance, guidance.capability, search);
    case Capability::page:
        return listed(glance, guidance.capability, page);
    case Capability::canvas:
        return listed(glance, guidance.capability, canvas);
    case Capability::canvas_card:
        return listed(glance, guidance.capability, canvas_card);
    case Capability::chat:
        return listed(glance, guidance.capability, chat);
    case Capability::import:
        return listed(glance, guidance.capability, import);
    case Capability::export_:
        return listed(glance, guidance.capability, export_);
    case Capability::appearance:
        return listed(glance, guidance.capability, appearance);
    case Capability::theme:
        return listed(glance, guidance.capability, theme);
    case Capability::minimal_mode:
        return listed(glance, guidance.capability, minimal_mode);
    case Capability::navigation:
        return listed(glance, guidance.capability, navigation);
    case Capability::canvas_link:
        return listed(glance, guidance.capability, canvas_link);
    case Capability::tour:
        return listed(glance, guidance.capability, tour);
    case Capability::delete_page:
        return listed(glance, guidance.capability, delete_page);
    case Capability::move_page:
        return listed(glance, guidance.capability, move_page);
    case Capability::card_edit:
        return listed(glance, guidance.capability, card_edit);
    default:
        break;
    }
    // A capability without a list still gets an answer: the empty span makes `listed` name the
    // feature's view by its title, with nothing pointed at.
    return listed(glance, guidance.capability, {});
}

}  // namespace workspace::vael::guidance::instructions
