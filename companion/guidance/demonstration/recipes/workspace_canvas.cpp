// The canvas and chat recipes of the main window.

#include "companion/guidance/demonstration/recipes/acting.h"
#include "companion/guidance/demonstration/recipes/workspace.h"

namespace workspace::vael::guidance::demonstration::recipes::workspace {

namespace {

namespace canvas_said {
constexpr std::string_view canvas = "Canvas is your project\u2019s planning space. I\u2019ll open it so you can see how cards "
                                    "organize characters, places, and story ideas.";
constexpr std::string_view character = "This adds a character card. Each card holds details you can edit and arrange on the "
                                       "canvas. Choose this when you want to add a character to your project.";
constexpr std::string_view location = "Location cards keep your settings together. The other tools add plot points, notes, "
                                      "items, and factions, so different kinds of ideas have their own place.";
constexpr std::string_view note = "For a free-form idea, add a Note card here. Open a card to edit it, then drag it where you "
                                  "want it on the canvas. Creating or editing a card saves it to this project.";
constexpr std::string_view reset_view = "Use the view controls to zoom and find your cards again. Reset view brings the canvas "
                                        "back into view without changing your cards.";
// Closes the tour by pointing from the canvas back to the manuscript. canvas_3 uses it only when
// `cards` is false.
constexpr std::string_view pages = "Your writing is still in the project\u2019s pages. Choose a page here whenever you want to "
                                   "return to your manuscript.";
constexpr std::string_view connect =
    "Connect links the selected card to another card. Choose it, pick the other card and how the two relate, then press "
    "Connect to save the link. With several cards selected, Connect links them in the order you selected them.";
// Shown when no Connect control is present. It first explains how to bring that control up, then
// gives the same linking steps as `connect`, so either caption answers the question alone.
constexpr std::string_view select_to_link =
    "Select a card on the canvas to show its actions beside it. Choose Connect there, pick the other card and how the two "
    "relate, then press Connect to save the link. Linking needs at least two cards.";
constexpr std::string_view card_edit = "Select a card to change its title and description; your edits save to the Canvas. You "
                                       "can also ask me, for example \u201cRename the Mara card to Mira\u201d. I haven\u2019t "
                                       "changed anything.";
constexpr std::string_view chat = "Chat is the project\u2019s longer conversation space. I\u2019ll open it beside your writing.";
constexpr std::string_view message = "Write your question or request here. You can discuss your story, attach material, and "
                                     "keep a conversation going while you work on the project.";
constexpr std::string_view sessions =
    "The chat title opens your conversations. I\u2019ll show you where to start a separate one.";
constexpr std::string_view create_chat = "Create new chat starts a fresh conversation in this project. Your previous chats "
                                         "remain in this menu so you can return to them. Choose it when you want a new "
                                         "conversation.";
}  // namespace canvas_said

// Returns the Acted from open_place directly and is no coroutine. canvas.create.character, given
// as the place's mark, is also the first tool canvas_1 shows.
Acted opening_canvas(Flow flow)
{
    return open_place(flow, "canvas.create.character", "app.canvas", canvas_said::canvas, Act{Act::Canvas{}}, false);
}

// Explains the tool without pressing it, because a press would add a card to the project.
Acted canvas_1(Flow flow) { co_return co_await show(flow, "canvas.create.character", canvas_said::character); }

Acted canvas_2(Flow flow) { co_return co_await show(flow, "canvas.create.location", canvas_said::location); }

// The last stop depends on what was asked. With `cards` true it is the Note tool and the step ends
// there; with false it is the view controls followed by the page list, and the Note tool is left
// out.
Acted canvas_3(Flow flow, bool cards)
{
    if (cards) {
        co_return co_await show(flow, "canvas.create.note", canvas_said::note);
    }
    if (auto shown = co_await show(flow, "canvas.reset-view", canvas_said::reset_view); !shown) {
        co_return shown;
    }
    co_return co_await show_present(flow, "project.current-page", canvas_said::pages);
}

// Picks the caption from the screen as it is when the step runs. If the Connect control is there,
// it is pointed at; if not, the canvas surface is shown with instructions for selecting a card. A
// missing control is a normal case, and only a failed lookup ends in an error.
Acted linking(Flow flow)
{
    auto selected = flow.has("canvas.card.connect");
    if (!selected) {
        co_return std::unexpected(selected.error());
    }
    if (*selected) {
        co_return co_await show(flow, "canvas.card.connect", canvas_said::connect);
    }
    co_return co_await show(flow, "canvas.surface", canvas_said::select_to_link);
}

// Points at the whole surface, so it works without a selected card and does not depend on one card
// being present.
Acted editing_card(Flow flow) { co_return co_await show(flow, "canvas.surface", canvas_said::card_edit); }

Acted chat_1(Flow flow)
{
    auto open = flow.has("chat.message");
    if (!open || *open) {
        co_return ended(open);
    }
    co_return co_await show_and_press(flow, "editor.chat", canvas_said::chat, Wanted::on);
}

// The field is only pointed at: nothing is typed or sent.
Acted chat_2(Flow flow) { co_return co_await show(flow, "chat.message", canvas_said::message); }

// Leaves the sessions menu open: the next step points into it.
Acted chat_3(Flow flow)
{
    // The caption comes before the press, and Wanted::on asks for an open menu, which chat_4 needs
    // to find the create entry.
    return show_and_press(flow, "chat.sessions", canvas_said::sessions, Wanted::on);
}

// Stops at showing the entry, since pressing it would start a new conversation.
Acted chat_4(Flow flow) { co_return co_await show(flow, "chat.create", canvas_said::create_chat); }

}  // namespace

// Reuses the public open_canvas step, so the tour and a request for the canvas alone open it the
// same way. The tool steps come after it because they point at controls on the canvas.
Recipe canvas(bool cards) { return {open_canvas(), step(canvas_1), step(canvas_2), step(canvas_3, cards)}; }

RecipeStep open_canvas() { return step(opening_canvas); }

RecipeStep canvas_link() { return step(linking); }

RecipeStep card_edit() { return step(editing_card); }

// The order matters: chat_1 brings up the message field for chat_2, and chat_3 opens the menu that
// holds chat_4's target.
Recipe chat() { return {step(chat_1), step(chat_2), step(chat_3), step(chat_4)}; }

}  // namespace workspace::vael::guidance::demonstration::recipes::workspace
