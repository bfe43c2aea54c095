// The editor's context menu and its spelling guesses.

#include "editor/context_menu.h"

#include <algorithm>

#include "editor/actions.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "ui/text_editing/actions.h"
#include "util/log.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor::context_menu {

using ui::context_menu::ContextMenu;

// Brings up the context menu, either at once or after a wait for spelling guesses. Deploying it
// first settles the selection; if that is a misspelled word and there is a checker, a background
// task fetches guesses and then opens the menu, otherwise the menu opens directly. Both ways end
// in open_context_menu, which builds these rows. The state in context_menu_ owns whatever is
// current: the waiting task, or the open menu with its subscription.
ContextMenu rows(ContextMenu menu, std::optional<Guesses> const& guesses, bool has_selection)
{
    // Three layers are told apart here: no guesses asked for gives no spelling rows, an error or
    // an empty list gives one disabled row, and a filled list gives the words themselves.
    if (guesses) {
        if (!*guesses) {
            util::log::warn("editor::context_menu", "no guesses for a misspelled word: {}",
                            spelling::message(guesses->error()));
            menu = std::move(menu).disabled_item("Guesses Unavailable");
        } else if ((*guesses)->empty()) {
            menu = std::move(menu).disabled_item("No Guesses Found");
        } else {
            std::vector<std::string> const& words = **guesses;
            // Eight guesses show the first five, three show all three, in the order the checker
            // gave them.
            for (std::size_t i = 0; i < std::min(words.size(), shown_guesses); ++i) {
                util::SharedString const word(words[i]);
                menu = std::move(menu).item(word, actions::CorrectSpelling(word));
            }
        }
        // Offered even when the guesses failed or were empty, since the word still counts as
        // misspelled.
        menu = std::move(menu).separator().item("Learn Spelling", actions::LearnSpelling()).separator();
    }
    // Without a selection the two rows stay as disabled ones, so the rows below keep their places.
    menu = has_selection ? std::move(menu).item("Cut", ui::text_editing::Cut()).item("Copy", ui::text_editing::Copy())
                         : std::move(menu).disabled_item("Cut").disabled_item("Copy");
    return std::move(menu)
        .item("Paste", ui::text_editing::Paste())
        .item("Paste and Match Style", actions::PasteAsPlainText())
        .separator()
        .item("Select All", ui::text_editing::SelectAll());
}

namespace {

// Takes its arguments by value: they live in the coroutine's frame, while references could dangle
// once it runs on the background executor.
vorn::Task<Guesses> guesses_for(spelling::Spelling spelling, std::string word)
{
    co_return spelling.suggestions(word);
}

// Waits for the guesses off the main thread, then opens the menu with them. The coroutine takes
// what it needs as parameters: a lambda's captures would go with the closure once it is spawned.
vorn::Task<void> fetch_guesses(spelling::Spelling spelling, std::string word, vorn::Point<vorn::Pixels> position,
                               vorn::WeakEntity<Editor> self, vorn::AsyncWindowContext cx)
{
    Guesses guesses = co_await cx.app().background_executor().spawn(guesses_for(std::move(spelling), std::move(word)));
    // The editor is held weakly across the wait, so it may be gone by now; the update then fails
    // and no menu opens.
    auto opened = cx.update([&](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](Editor& editor, vorn::Context<Editor>& cx) {
            editor.open_context_menu(std::move(guesses), position, window, cx);
        });
    });
    // The outer result tells whether the window could be updated, the inner one whether the editor
    // could. The outer must be tested first, as there is no inner one without it.
    if (!opened || !*opened) {
        util::log::debug("editor::context_menu", "the editor closed while its menu opened");
    }
}

}  // namespace

}  // namespace editor::context_menu

namespace editor {

void Editor::deploy_context_menu(vorn::Point<vorn::Pixels> position, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (vorn::WindowInput* input = window.input()) {
        input->focus(focus_handle_, cx);
    }
    // Before the first frame, or where the point meets no position, the selection stays as it is.
    if (frame()) {
        if (auto p = frame()->position_for_point(blocks(), position.x.value, position.y.value)) {
            document::Position const from = std::min(selection().anchor, selection().head);
            document::Position const to = std::max(selection().anchor, selection().head);
            // A click within the selection, ends included, keeps it: with 10 to 20 selected, 20
            // keeps it and 21 selects the word there. A bare caret always gives way to the word,
            // which is what lets the spelling check below see it.
            if (selection().empty() || *p < from || *p > to) {
                document::Range const word = granular_range(blocks(), *p, DragSelect::Granularity::Word);
                select(word.from, word.to, cx);
            }
        }
    }
    auto word = selected_misspelling();
    auto const* checker = word ? cx->try_global<spellcheck::SpellChecker>() : nullptr;
    // Null both when no misspelled word is selected and when the app has no checker; either way
    // the menu opens without spelling rows.
    if (!checker) {
        open_context_menu(std::nullopt, position, window, cx);
        return;
    }
    // The state owns the task, so deploying the menu again during the wait replaces it and cancels
    // the earlier fetch.
    context_menu_ = context_menu::Pending{cx.spawn_in(
        window, [spelling = checker->spelling, word = std::move(*word), position](vorn::WeakEntity<Editor> self,
                                                                                  vorn::AsyncWindowContext cx) {
            return context_menu::fetch_guesses(spelling, word, position, std::move(self), std::move(cx));
        })};
    cx.notify();
}

void Editor::open_context_menu(std::optional<context_menu::Guesses> guesses, vorn::Point<vorn::Pixels> position,
                               vorn::Window& window, vorn::Context<Editor>& cx)
{
    bool const has_selection = !selection().empty();
    auto menu = ui::context_menu::ContextMenu::make(
        focus_handle_, window, cx, [&](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
            return context_menu::rows(std::move(menu), guesses, has_selection);
        });
    // Kept in the Open state beside its menu, so both go together when another state replaces it.
    vorn::Subscription dismissed = cx.subscribe(
        menu, [](Editor& editor, vorn::Entity<ui::context_menu::ContextMenu>, vorn::DismissEvent const&,
                 vorn::Context<Editor>& cx) {
            editor.context_menu_ = context_menu::Closed{};
            cx.notify();
        });
    if (vorn::WindowInput* input = window.input()) {
        // Focus moves to the menu here, while the menu handle is still valid; the next statement
        // moves it into the state.
        input->focus(cx.read_entity(menu).focus_handle(), cx);
    }
    context_menu_ = context_menu::Open{position, std::move(menu), std::move(dismissed)};
    cx.notify();
}

std::optional<vorn::AnyElement> Editor::shown_context_menu() const
{
    // While guesses are pending nothing is drawn; the menu appears only once it is open.
    auto const* open = std::get_if<context_menu::Open>(&context_menu_);
    if (!open) {
        return std::nullopt;
    }
    // Drawn above the page with the caret tools and the proposal's tools.
    constexpr std::size_t priority = 1;
    return ui::menu_slot::place(ui::menu_slot::Placement::at(open->position), vorn::into_any_element(vorn::AnyView(open->menu)),
                                priority);
}

}  // namespace editor
