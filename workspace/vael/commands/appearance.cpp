// The companion changing how the page looks.

#include "workspace/vael/commands/appearance.h"

#include <algorithm>
#include <variant>

#include "util/log.h"
#include "vorn/window/window.h"
#include "workspace/navigation/history.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/app.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::vael::appearance {

namespace {

namespace command = api::vael::command;
using editor::appearance::Appearance;

// The highest valid index, used below both to limit stored values and to stop the steps up.
constexpr std::uint8_t last_size = editor::appearance::text_sizes.size() - 1;
constexpr std::uint8_t last_height = editor::appearance::line_heights.size() - 1;
// Indexed by the same number as editor::appearance::line_heights, so the two must keep the same
// length and order. A line height of 0 reads "1.2" and 2 reads "1.6".
constexpr std::string_view heights[] = {"1.2", "1.4", "1.6", "1.8"};

// The mode can be switched on while no page is in view. It counts as shown only when the current
// place is a page and a view is open.
bool minimal_shown(Workspace const& workspace)
{
    return workspace.minimal_mode && std::holds_alternative<navigation::Place::Page>(workspace.history().current.value) &&
           workspace.open_view().has_value();
}

// True for any place but the library and settings. set_appearance takes the current project
// without a test on the strength of this.
bool in_project(Workspace const& workspace)
{
    auto const& place = workspace.history().current.value;
    return !std::holds_alternative<navigation::Place::Library>(place) && !std::holds_alternative<navigation::Place::Settings>(place);
}

}  // namespace

// Stored numbers beyond the known choices are brought down to the last one before they are used,
// so a font of 9 is reported as 4 and the label lookups stay inside their arrays.
api::vael::run::AppearanceSettings shown(Appearance const& appearance, bool minimal)
{
    api::vael::run::AppearanceSettings settings;
    settings.font = static_cast<command::EditorFont>(std::min<std::uint8_t>(appearance.font, 4));
    settings.font_size = std::string(editor::appearance::text_size_labels[std::min(appearance.text_size, last_size)]);
    settings.line_height = std::string(heights[std::min(appearance.line_height, last_height)]);
    settings.minimal = minimal;
    return settings;
}

// Without a stored appearance the defaults are reported, the same ones `appear` starts from.
api::vael::run::AppearanceSettings shown_appearance(Workspace const& workspace, vorn::App const& app)
{
    auto const* held = app.try_global<Appearance>();
    return shown(held ? *held : Appearance{}, minimal_shown(workspace));
}

// Works on its own copy and leaves fields the change doesn't name as they were, so `appear` can
// compare the result with the current appearance.
Appearance changed(Appearance appearance, command::AppearanceChange const& change)
{
    if (change.font) {
        appearance.font = static_cast<std::uint8_t>(*change.font);
    }
    if (change.font_size) {
        switch (*change.font_size) {
        case command::FontSizeChange::larger:
            appearance.text_size = std::min<std::uint8_t>(appearance.text_size + 1, last_size);
            break;
        case command::FontSizeChange::smaller:
            // Zero is tested first: 0 - 1 would become 255 as a std::uint8_t, and the limit would
            // turn that into the largest size. The limit also brings an oversized stored value
            // back into range.
            appearance.text_size = appearance.text_size == 0 ? 0 : std::min<std::uint8_t>(appearance.text_size - 1, last_size);
            break;
        default:
            // For a named size the enumerator's number is the index itself, so the enumerators
            // must keep the order of text_sizes.
            appearance.text_size = static_cast<std::uint8_t>(*change.font_size);
        }
    }
    if (change.line_height) {
        switch (*change.line_height) {
        case command::LineHeightChange::looser:
            appearance.line_height = std::min<std::uint8_t>(appearance.line_height + 1, last_height);
            break;
        case command::LineHeightChange::tighter:
            appearance.line_height =
                appearance.line_height == 0 ? 0 : std::min<std::uint8_t>(appearance.line_height - 1, last_height);
            break;
        default:
            appearance.line_height = static_cast<std::uint8_t>(*change.line_height);
        }
    }
    return appearance;
}

// Applies the change at once unless Minimal Mode is asked for and there is no editor to show it
// in. Then a page is opened first, and the change waits for it.
vorn::Task<actions::Carried> set_appearance(command::AppearanceChange const& change, Workspace& workspace, vorn::Window& window,
                                            vorn::Context<Workspace>& cx)
{
    using Ready = vorn::Task<actions::Carried>;
    auto const before = shown_appearance(workspace, cx);
    // Comparing the optional with true leaves out both an absent value and a request to turn the
    // mode off; neither needs an editor.
    if (change.minimal == true && !before.minimal && !workspace.vael_editor(cx)) {
        if (!in_project(workspace)) {
            return Ready::ready(
                std::unexpected(actions::refused("Minimal Mode is part of the editor; no page is open.", "editor_unavailable")));
        }
        // Minimal Mode belongs to the editor: the project's page opens first.
        auto const project = *workspace.history().current.project();
        workspace.navigate(navigation::Place::Project{project}, window, cx);
        // No page is named, so whichever page of the project opens with its editor ends the wait.
        auto opening = app::page_opened(project, std::nullopt, window, cx);
        // `change` is captured by copy, since the caller's reference need not last until the page
        // is open.
        return cx.spawn_in(window, [change, opening = std::move(opening)](vorn::WeakEntity<Workspace> self,
                                                                         vorn::AsyncWindowContext cx) mutable -> vorn::Task<actions::Carried> {
            auto opened = co_await std::move(opening);
            // If the page doesn't open, its refusal is passed on and nothing is changed, not even
            // a font asked for in the same command.
            if (!opened) {
                co_return std::unexpected(std::move(opened.error()));
            }
            auto applied = actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                // The earlier settings are read again here, so the receipt compares with the state
                // after the page opened.
                return appear(change, shown_appearance(w, c), w, window, c);
            });
            if (!applied) {
                util::log::debug("workspace::vael", "the window closed as Vael changed the appearance: {}", applied.error());
                co_return std::unexpected(actions::refused("The window closed before the appearance changed.", std::nullopt));
            }
            co_return std::move(*applied);
        });
    }
    return Ready::ready(appear(change, before, workspace, window, cx));
}

actions::Carried appear(command::AppearanceChange const& change, api::vael::run::AppearanceSettings const& before, Workspace& workspace,
                        vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The mode can only be toggled, so it is compared with what is shown now; asking for the
    // present state does nothing.
    if (change.minimal && *change.minimal != minimal_shown(workspace)) {
        workspace.toggle_minimal_mode(window, cx);
    }
    auto const* held = cx->try_global<Appearance>();
    auto const current = held ? *held : Appearance{};
    auto const next = changed(current, change);
    // The global is set only when something differs, so a change that asks for the present look
    // leaves it alone.
    if (next != current) {
        cx->set_global(next);
    }
    api::vael::run::ActionResult result;
    result.stage = api::vael::run::Stage::applied;
    result.summary = "Changed the editor's appearance.";
    result.context = workspace.vael_context(window, cx);
    // Read back after both changes, so the receipt tells what now holds, not what was asked:
    // "larger" at the last size shows the same size twice.
    result.appearance = api::vael::run::AppearanceShown{before, shown_appearance(workspace, cx)};
    return result;
}

}  // namespace workspace::vael::appearance
