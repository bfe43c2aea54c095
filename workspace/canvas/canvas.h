#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "ui/menu_host.h"
#include "vorn/app/app.h"
#include "workspace/canvas/action_rail.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/chat_event.h"
#include "connection/request_error.h"

namespace realtime {
class Realtime;
}
namespace realtime::chat {
struct CanvasContext;
}
namespace connection {
class Connection;
}
namespace workspace::local {
class LocalStore;
}
namespace vorn {
class AnyElement;
class Div;
struct KeyDownEvent;
struct KeyUpEvent;
struct MouseDownEvent;
struct ScrollWheelEvent;
struct PinchEvent;
}  // namespace vorn

// One project's planning canvas: its story cards and relations as the service holds them, the
// camera over the stage, the selection, the canvas's own undo history, the card field edited in
// place, the cards being created and the saves still running. Every change shows on the stage
// first and is saved after; a save that fails puts back what it showed and raises the banner.
// The workspace keeps one canvas at a time and hears its `CanvasEvent`s.
namespace workspace::canvas {

// loaded.h
struct Loaded;

class Cards;
class Links;
class Saves;
class Stage;
class Viewport;
namespace action_rail {
class ActionRail;
}
namespace controls {
class Legend;
}
namespace editing {
enum class Field : std::uint8_t;
class Editing;
class TypedSaves;
}  // namespace editing
namespace history {
class History;
}
namespace plot_act {
struct ActMenu;
struct ChooseAct;
}  // namespace plot_act
namespace selection {
class Selection;
}
namespace vael_cards {
class VaelCards;
}

inline constexpr std::string_view log_target = "workspace::canvas";

enum class CanvasEvent : std::uint8_t { BackToProject = 0, SessionEnded = 1 };

// The n-th copy of one duplication lies n times this much right of and below its source.
inline constexpr double duplicate_step = 28;

// The new cards that copy the selected cards found among the loaded ones, in selection order.
std::vector<api::canvas::NewCard> duplicates_of(std::vector<api::canvas::CardId> const& selected, Loaded const& loaded);

// Which part of a card took a press.
enum class CardPart : std::uint8_t { Title, Body, Frame };

class Canvas : public ui::menu_slot::MenuHost<Canvas, plot_act::ActMenu> {
public:
    // Built by the workspace when it arrives at the canvas of a project; starts the first read.
    Canvas(local::LocalStore store, connection::Connection connection, std::optional<realtime::Realtime> realtime,
           api::projects::ProjectId project_id, vorn::Window& window, vorn::Context<Canvas>& cx);
    Canvas(Canvas&&) noexcept;
    Canvas& operator=(Canvas&&) noexcept;
    ~Canvas();

    api::projects::ProjectId const& project_id() const;
    vorn::FocusHandle const& focus_handle() const;
    // Whether the workspace's sidebar shows over the canvas; returns what it was.
    bool set_sidebar_open(bool open);

    // ---- reading (canvas.cpp) ----
    // Reads the canvas anew from making sure it exists; a read or refresh under way is abandoned.
    void read(vorn::Context<Canvas>& cx);
    // Reads the cards and relations again and puts them in place in a loaded canvas. Skipped while
    // a read runs: that read brings them, and it must not be lost to a refresh.
    void refresh_cards(vorn::Context<Canvas>& cx);
    // ---- the cards the companion made (vael_cards.cpp) ----
    // Takes the ids of the cards the companion made, in making order, to be written in.
    void hand_over(std::vector<api::canvas::CardId> ids, vorn::Context<Canvas>& cx);
    // Starts the write-in of every handed-over card now loaded and frames them; after every
    // hand-over, read and refresh.
    void vael_cards_loaded(vorn::Context<Canvas>& cx);
    // Frames the ready cards once the stage was laid out; at every render.
    void show_vael_cards(vorn::Context<Canvas>& cx);
    vorn::Task<void> write_in(api::canvas::CardId id, std::vector<std::string> steps, std::chrono::milliseconds delay,
                              vorn::Context<Canvas>& cx);
    // Starts at once the save of every typed text still waiting its delay and gives them to the
    // caller, who keeps them past the canvas: the workspace calls it before it lets the canvas go.
    std::vector<vorn::Task<connection::RequestResult<api::canvas::Card>>> send_typed_now(vorn::App& app);

    // The loaded cards and relations; null while the canvas is read or failed. Whoever may change
    // them takes them through the non-const two, which count a change in `cards_revision`: a frame
    // drawn from unchanged cards then compares none of their texts. A frame reads them through
    // `std::as_const`.
    Loaded const* loaded() const;
    Loaded* loaded();
    api::canvas::Card const* card(api::canvas::CardId const& id) const;
    api::canvas::Card* card(api::canvas::CardId const& id);

    // ---- the camera (viewport.cpp) ----
    // The one writer of `camera` after reading; saves the viewport 250 ms after the last change.
    void look(camera::Camera next, vorn::Context<Canvas>& cx);
    void wheel(vorn::ScrollWheelEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx);
    void pinch(vorn::PinchEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx);
    void zoom_in(vorn::Context<Canvas>& cx);
    void zoom_out(vorn::Context<Canvas>& cx);
    void reset_view(vorn::Context<Canvas>& cx);
    // The stage's size and the window position of its origin, once it was laid out.
    std::optional<vorn::Bounds<vorn::Pixels>> stage() const;
    std::optional<camera::Point> stage_point(vorn::Point<vorn::Pixels> window_position) const;

    // ---- pointer and selection (pointer.cpp) ----
    void press_stage(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx);
    void press_card(api::canvas::CardId const& id, CardPart part, vorn::MouseDownEvent const& event, vorn::Window& window,
                    vorn::Context<Canvas>& cx);
    // A left press on a card the stage painted, handled as one on that card's part would be; false
    // when no painted card is under it.
    bool press_painted(camera::Point at, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx);
    // Enter or Space on the focused card selects it, Shift adding it to the selection.
    void card_key_down(api::canvas::CardId const& id, vorn::KeyDownEvent const& event, vorn::Window& window,
                       vorn::Context<Canvas>& cx);
    void pointer_moved(vorn::Point<vorn::Pixels> position, vorn::Context<Canvas>& cx);
    void pointer_released(vorn::Window& window, vorn::Context<Canvas>& cx);
    void key_down(vorn::KeyDownEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx);
    void key_up(vorn::KeyUpEvent const& event, vorn::Context<Canvas>& cx);
    void clear_selection(vorn::Window& window, vorn::Context<Canvas>& cx);
    void bring_to_front(api::canvas::CardId const& id);
    // The world rectangle around the selected cards that are loaded, at their dragged places.
    std::optional<camera::Area> selection_area() const;
    // Sets the listed cards' positions; the previous ones of the cards it moved, in the order given.
    std::vector<api::canvas::CardPosition> place(std::vector<api::canvas::CardPosition> const& positions);
    // Moves cards as one undoable, saved step.
    void move_cards(std::vector<api::canvas::CardPosition> const& moves, vorn::Context<Canvas>& cx);

    // ---- saving and undo (changes.cpp) ----
    // Runs a save whose request already started; `then(Canvas&, result, Context&)` finishes it on
    // the canvas, unless the canvas closed first.
    // (keep_saving.h)
    template <typename T>
    using Then = std::move_only_function<void(Canvas&, connection::RequestResult<T>, vorn::Context<Canvas>&)>;
    template <typename T>
    void keep_saving(vorn::Task<connection::RequestResult<T>> work, Then<T> then, vorn::Context<Canvas>& cx);
    void failed_to_save(connection::RequestError const& error, std::string_view thing, vorn::Context<Canvas>& cx);
    void dismiss_save_failure(vorn::Window& window, vorn::Context<Canvas>& cx);
    // `done(Canvas&, bool saved, Context&)` follows the outcome.
    void save_positions(std::vector<api::canvas::CardPosition> positions,
                        std::move_only_function<void(Canvas&, bool, vorn::Context<Canvas>&)> done, vorn::Context<Canvas>& cx);
    void archive(std::vector<api::canvas::Card> cards, bool archived,
                 std::move_only_function<void(Canvas&, bool, vorn::Context<Canvas>&)> done, vorn::Context<Canvas>& cx);
    void take_off(std::vector<api::canvas::CardId> const& ids);
    void put_back(std::vector<api::canvas::Card> cards);
    bool delete_selection(vorn::Context<Canvas>& cx);
    void step_history(bool redo, vorn::Context<Canvas>& cx);
    // The three history handlers act only while the canvas or one of its cards holds the focus.
    bool holds_focus(vorn::Window const& window) const;

    // ---- editing in place (editing.cpp) ----
    void edit(api::canvas::CardId const& id, editing::Field field, vorn::Window& window, vorn::Context<Canvas>& cx);
    void finish_editing(vorn::Context<Canvas>& cx);
    void save_typed(api::canvas::CardId const& id, editing::Field field, vorn::Context<Canvas>& cx);
    void typed(vorn::Context<Canvas>& cx);

    // ---- duplicating (duplicate.cpp) ----
    // Asks the service for a copy of each selected card; the copies show once it answered.
    void duplicate_selection(vorn::Context<Canvas>& cx);
    void show_duplicates(std::vector<connection::RequestResult<api::canvas::Card>> answers, vorn::Context<Canvas>& cx);

    // ---- the action rail beside the selection (rail.cpp, rail_view.cpp) ----
    // A rail button: opens its panel, or closes it when it is the open one.
    void press_rail(action_rail::RailPanel panel, vorn::Window& window, vorn::Context<Canvas>& cx);
    void run_row(action_rail::RowAction const& action, vorn::Window& window, vorn::Context<Canvas>& cx);
    // Every press in the window: one outside the rail and its panel closes the panel.
    void rail_mouse_down(vorn::Point<vorn::Pixels> position, vorn::Context<Canvas>& cx);
    void close_rail_panel(vorn::Window& window, vorn::Context<Canvas>& cx);
    // Before every frame (each notification draws one): an empty selection closes the rail's
    // panel, and the chat is aimed at the one selected card.
    void follow_selection(vorn::Context<Canvas>& cx);
    // The selected card when exactly one loaded card is selected.
    api::canvas::Card const* single_selected() const;

    // ---- linking cards (connect.cpp) ----
    // The cards the connect panel offers for its query, in list order.
    std::vector<api::canvas::Card const*> connect_targets(vorn::App const& app) const;
    std::optional<api::canvas::CardId> connect_target(vorn::App const& app) const;
    std::vector<api::canvas::NewRelation> connect_selection(api::canvas::RelationKind kind) const;
    // The connect panel's Connect button: links the one selected card to the picked one.
    void connect_picked(vorn::Window& window, vorn::Context<Canvas>& cx);
    void create_relation(api::canvas::NewRelation relation, vorn::Context<Canvas>& cx);

    // ---- the canvas as the companion is shown it (context.cpp) ----
    // The focus card in full and up to ten more in short: the selected ones first, then the other
    // cards with a body, in canvas order; none when there is neither.
    std::optional<realtime::chat::CanvasContext> execution_context(std::optional<api::canvas::CardId> const& focus,
                                                                   std::vector<api::canvas::CardId> const& selected) const;

    // ---- the canvas chat (chatting.cpp) ----
    // The one selected card the chat is aimed at.
    std::optional<chat::Target> target() const;
    // A rail prompt: the selection as context; `beside` makes a card 48 right of the selection.
    void execute_on_selection(std::string prompt, bool beside, vorn::Context<Canvas>& cx);
    // Puts the text into the composer and focuses it; nothing is sent.
    void run(std::string_view text, vorn::Window& window, vorn::Context<Canvas>& cx);
    void chat_event(chat::CanvasChatEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx);

    // ---- the tray and new cards (tray.cpp) ----
    void add_card(api::canvas::CardKind kind, vorn::Context<Canvas>& cx);

    // ---- plot acts (plot_act.cpp) ----
    // Beside the card's badge: `badge` where the stage painted it, else where its element was drawn.
    void open_act_menu(api::canvas::CardId const& id, vorn::Window& window, vorn::Context<Canvas>& cx,
                       std::optional<vorn::Bounds<vorn::Pixels>> badge = std::nullopt);
    void choose_act(plot_act::ChooseAct const& action, vorn::Context<Canvas>& cx);
    ui::menu_slot::MenuSlot<plot_act::ActMenu>& menu_slot();
    ui::menu_slot::MenuSlot<plot_act::ActMenu> const& menu_slot() const;
    vorn::FocusHandle menu_opener() const;

    // ---- the legend (controls.cpp) ----
    void read_legend(vorn::Context<Canvas>& cx);
    void dismiss_legend(vorn::Context<Canvas>& cx);
    void press_help(vorn::Context<Canvas>& cx);
    bool legend_shows() const;

    // ---- drawing (view.cpp, card.cpp, relations_layer.cpp, controls_view.cpp, tray.cpp) ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Canvas>& cx);
    vorn::AnyElement render_stage(vorn::Window& window, vorn::Context<Canvas>& cx);
    vorn::AnyElement render_relations(vorn::Window& window, vorn::Context<Canvas>& cx) const;
    vorn::AnyElement render_tray(vorn::Window& window, vorn::Context<Canvas>& cx);
    vorn::AnyElement render_controls(vorn::Window& window, vorn::Context<Canvas>& cx);
    vorn::AnyElement render_empty(vorn::Window& window, vorn::Context<Canvas>& cx);
    std::vector<vorn::AnyElement> render_cards(vorn::Window& window, vorn::Context<Canvas>& cx);
    std::optional<vorn::AnyElement> render_rail(vorn::Window& window, vorn::Context<Canvas>& cx);
    std::optional<vorn::AnyElement> render_panel(action_rail::RailPanel panel, action_rail::Placement const& rail_at,
                                                 vorn::Window& window, vorn::Context<Canvas>& cx);
    vorn::AnyElement render_rows(std::vector<action_rail::Row> const& rows, vorn::Window& window, vorn::Context<Canvas>& cx);
    vorn::AnyElement render_connect(vorn::Window& window, vorn::Context<Canvas>& cx);

private:
    friend struct CanvasTestView;
    void apply_read(connection::RequestResult<std::pair<Loaded, api::canvas::Viewport>> result, vorn::Context<Canvas>& cx);
    void apply_refresh(connection::RequestResult<Loaded> result, vorn::Context<Canvas>& cx);
    void save_viewport(camera::Camera rounded, vorn::Context<Canvas>& cx);
    void send_typed(api::canvas::CardId const& id, editing::Field field, vorn::Context<Canvas>& cx);

    // The canvas's parts, each behind its own operations and in its own header, which only the
    // files of this folder include: a file pays for the parts it touches.
    std::unique_ptr<Links> links_;                                       // links.h
    std::unique_ptr<Cards> cards_;                                       // cards.h
    std::unique_ptr<Viewport> viewport_;                                 // viewport.h
    std::unique_ptr<Stage> stage_;                                       // stage.h
    std::unique_ptr<selection::Selection> selection_;                    // selection.h
    std::unique_ptr<Saves> saves_;                                       // saves.h
    std::unique_ptr<history::History> history_;                          // history.h
    std::unique_ptr<editing::TypedSaves> typed_saves_;                   // typed_saves.h
    // The card field edited in place; none while no field is.
    std::unique_ptr<editing::Editing> editing_;                          // editing.h
    std::unique_ptr<controls::Legend> legend_;                           // controls.h
    std::unique_ptr<action_rail::ActionRail> rail_;                      // rail.h
    std::unique_ptr<vael_cards::VaelCards> vael_cards_;                  // vael_cards.h
    std::unique_ptr<ui::menu_slot::MenuSlot<plot_act::ActMenu>> act_menu_;  // ui/menu_slot.h
    // The body shown so far of each card being written in.
    std::map<api::canvas::CardId, std::string> written_in_;
    // Whether the workspace's sidebar shows over the canvas, which moves the header's start.
    bool sidebar_open_ = false;
};

}  // namespace workspace::canvas
