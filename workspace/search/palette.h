#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "api/search.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/app.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/input/action.h"
#include "vorn/input/keymap.h"
#include "connection/connection.h"
#include "workspace/search/actions.h"
#include "workspace/search/hit_row.h"
#include "workspace/search/palette_event.h"

namespace workspace::search {

// Set at start-up when the deployment offers search; without it the palette cannot open.
struct ShowSearch {};

}  // namespace workspace::search

// The search palette: a query typed into its field becomes, after a pause, a search of the writer's
// projects, pages and chats; the answer is listed by group, and choosing a hit tells the workspace.
namespace workspace::search::palette {

struct SelectNextHit : vorn::TypedAction<SelectNextHit> {
    static constexpr std::string_view action_name = "search::SelectNextHit";
};
struct SelectPreviousHit : vorn::TypedAction<SelectPreviousHit> {
    static constexpr std::string_view action_name = "search::SelectPreviousHit";
};
struct OpenNumberedHit : vorn::TypedAction<OpenNumberedHit> {
    static constexpr std::string_view action_name = "search::OpenNumberedHit";
    static constexpr std::string_view documentation =
        "Opens the result numbered `number`, from one, as Control and that\nnumber does.";
    // Bound only by the palette itself, one binding per number.
    static constexpr bool json_buildable = false;
    std::size_t number = 0;
    bool operator==(OpenNumberedHit const& other) const { return number == other.number; }
};

void register_actions();
// Ctrl+K anywhere toggles the palette; in it, the arrows move the selection and Control with a
// digit opens that row.
std::vector<vorn::KeyBinding> key_bindings();

struct Shown {
    std::string query;
    std::vector<hit_row::Listed> hits;
    bool fuzzy = false;
};
// A search under way; the list shown before stays on screen, dimmed.
struct Searching {
    std::optional<Shown> previous;
};
struct Failed {
    bool refused_as_invalid = false;
};
using Results = std::variant<Searching, Shown, Failed>;

struct Close {};
struct Open {
    api::search::SearchHit hit;
};
struct SessionEnded {};

// The status line under the list: shown as text, or only as the accessible label while the list
// speaks for itself; a failure that may pass offers a retry.
struct Status {
    std::string text;
    bool visible = true;
    bool retry = false;
};
Status status(Results const& results);

// Where the hit list's rows sit in its scrolled content, in pixels at `rem` pixels per rem: each
// group's first row comes after the group's heading, and the heading after its gap.
struct ListPlaces {
    // Where row i's place begins: at its heading's gap when it opens a group, else at the row.
    std::vector<float> entry_top;
    std::vector<float> row_top;
    std::vector<float> row_height;
    float height = 0.0f;
};
ListPlaces list_places(std::span<hit_row::Listed const> hits, float rem);

// The rows [first, end) that meet the content stretch [top, bottom].
struct RowSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(RowSpan const&) const = default;
};
RowSpan rows_meeting(ListPlaces const& places, float top, float bottom);

// The scroll position, as the distance from the content's top, that shows row `row` and its
// group's heading above it whole after scrolling the least from `top` in a view `view_height`
// tall; a row already in view does not move.
float revealing(ListPlaces const& places, std::size_t row, float top, float view_height);

class SearchPalette {
public:
    static constexpr std::chrono::milliseconds typing_pause{150};

    // Opens with the field focused and asks at once for the recent items. With `project`, every
    // search is limited to it.
    static SearchPalette create(connection::Connection connection, std::optional<std::string> project,
                                vorn::Window& window, vorn::Context<SearchPalette>& cx);

    // Searches for `query` (already trimmed) after `delay`, abandoning the search under way.
    void search(std::string query, std::chrono::milliseconds delay, vorn::Context<SearchPalette>& cx);

    void select_next(vorn::Context<SearchPalette>& cx);
    void select_previous(vorn::Context<SearchPalette>& cx);
    void open_numbered(std::size_t number, vorn::Context<SearchPalette>& cx);
    void submit(vorn::Context<SearchPalette>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<SearchPalette>& cx);

    std::string const& query() const { return query_; }
    std::optional<std::string> const& project() const { return project_; }
    Results const& results() const { return results_; }
    std::size_t selected() const { return selected_; }
    vorn::Entity<ui::text_field::TextField> const& field() const { return field_; }
    vorn::ScrollHandle const& scroll() const { return scroll_; }

private:
    SearchPalette(connection::Connection connection, std::optional<std::string> project,
                  vorn::Entity<ui::text_field::TextField> field)
        : connection_(std::move(connection)), project_(std::move(project)), field_(std::move(field))
    {
    }

    void query_changed(vorn::Context<SearchPalette>& cx);
    void answered(std::string const& query, connection::RequestResult<api::search::SearchResults> result,
                  vorn::Context<SearchPalette>& cx);
    void select(std::size_t row, vorn::Context<SearchPalette>& cx);
    std::vector<hit_row::Listed> const* shown_hits() const;

    vorn::AnyElement render_hits(vorn::Window& window, vorn::Context<SearchPalette>& cx);
    vorn::AnyElement render_status(vorn::Context<SearchPalette>& cx);

    connection::Connection connection_;
    std::string query_;
    std::optional<std::string> project_;
    Results results_ = Searching{};
    std::optional<vorn::Task<void>> task_;
    vorn::Entity<ui::text_field::TextField> field_;
    vorn::ScrollHandle scroll_;
    std::size_t selected_ = 0;
    // A selected row to bring into view at the next frame.
    std::optional<std::size_t> reveal_;
    std::optional<vorn::Subscription> subscription_;
};

}  // namespace workspace::search::palette
