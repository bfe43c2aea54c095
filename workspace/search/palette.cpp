// The search palette.

#include "workspace/search/palette.h"

#include <algorithm>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/dialog.h"
#include "ui/focus.h"
#include "ui/heading.h"
#include "ui/icon/icon.h"
#include "ui/menu_row.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/input/action_registry.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"

namespace workspace::search::palette {

using hit_row::Group;
using hit_row::Listed;
using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using vorn::px;
using vorn::rems;

namespace {

constexpr std::string_view palette_log = "workspace::search::palette";

constexpr theme::TypeStyle row_style{0.875f, 400.0f, 1.4286f};
constexpr theme::TypeStyle heading_style{0.75f, 500.0f, 1.3334f};
constexpr theme::TypeStyle snippet_style{0.8125f, 400.0f, 1.3847f};

// An error with no API answer, or an API answer with no rejection, counts as not refused. The
// result is kept in Failed, where it picks the status text and stops submit from sending the same
// query again.
bool refused_as_invalid(connection::RequestError const& error)
{
    auto const* api_error = error.api_error();
    auto const* rejection = api_error ? api_error->rejection() : nullptr;
    return rejection && rejection->code == "validation_error";
}

// The heights of the hit list's entries as the rows below lay them out, so that entries out of view
// can stand in as empty blocks of the same height.
float line_height(theme::TypeStyle const& style, float rem) { return style.size * rem * style.line_height; }
// The added 0.5 rem is the heading's vertical padding, 0.25 rem above and below. With a rem of 16
// the height is about 16 + 8 = 24. Changing the padding in render_hits without changing this puts
// every later row off its computed place.
float heading_height(float rem) { return line_height(heading_style, rem) + 0.5f * rem; }
// The first heading sits flush with the top of the list. render_hits takes its margin from this
// same function, so the two cannot drift apart.
float heading_gap(std::size_t row, float rem) { return row == 0 ? 0.0f : 0.25f * rem; }
// Mirrors the row built in render_hits: the title line, then with a snippet a 0.125 rem gap and
// the snippet's line, plus 0.25 rem of padding above and below. With a rem of 16, a row with a
// snippet is about 20 + 2 + 18 + 8 = 48 high.
float row_height(bool snippet, float rem)
{
    float const content = line_height(row_style, rem) + (snippet ? 0.125f * rem + line_height(snippet_style, rem) : 0.0f);
    // The floor of 2 rem matches the row's min_h. Without a snippet, a rem of 16 gives about 28,
    // so the floor decides and the row is 32 high.
    return std::max(2.0f * rem, content + 0.5f * rem);
}

// The stretch of the list's content to build this frame. The offset is read before this frame's
// clamp (a wheel may have pushed it past either end), so it is held within the content first. The
// list is never taller than the window, whose height therefore covers it even in the frame where
// it grows to hold a longer answer.
struct Band {
    // Both edges are distances in pixels down from the top of the content, the same measure
    // ListPlaces uses.
    float top = 0.0f;
    float bottom = 0.0f;
};
// With 1000 of content, 400 shown, a window 800 high and an offset of -700, the top is held at 600
// and the band is 600 to 1400. The bottom may lie past the content, since rows_meeting simply
// stops at the last row.
Band band_of(vorn::ScrollHandle const& scroll, float content_height, vorn::Window& window)
{
    float const shown = scroll.bounds().size.height.value;
    float const reach = window.viewport_size().height.value;
    // Scrolling down makes the offset negative, hence the minus sign. The inner max keeps the
    // upper limit at zero when the content is shorter than the view, because std::clamp needs its
    // limits in order.
    float const top = std::clamp(-scroll.offset().y.value, 0.0f, std::max(0.0f, content_height - shown));
    return {top, top + std::max(shown, reach)};
}

}  // namespace

void register_actions()
{
    vorn::register_actions<SearchWriting, SelectNextHit, SelectPreviousHit, OpenNumberedHit>();
}

std::vector<vorn::KeyBinding> key_bindings()
{
    // Bindings that name "SearchPalette" apply under the key context that render sets on its root,
    // so the two strings must stay equal. The one for SearchWriting names no context, so it does
    // not depend on the palette being open.
    std::vector<vorn::KeyBinding> bindings{
        vorn::KeyBinding::make("secondary-k", SearchWriting{}),
        vorn::KeyBinding::make("down", SelectNextHit{}, "SearchPalette"),
        vorn::KeyBinding::make("up", SelectPreviousHit{}, "SearchPalette"),
    };
    // Control itself, not the platform's command key: the numbers are the rows' own shortcuts.
    for (std::size_t number = 1; number <= 9; ++number) {
        // Each binding carries its own number from 1 to 9, which open_numbered reads as a position
        // counted from one.
        OpenNumberedHit open;
        open.number = number;
        bindings.push_back(vorn::KeyBinding::make(fmt::format("ctrl-{}", number), open, "SearchPalette"));
    }
    return bindings;
}

// Every state gives a text. The two flags after it say, in this order, whether the text is drawn
// and whether a retry row follows, as render_status unpacks them.
Status status(Results const& results)
{
    return std::visit(
        [](auto const& state) -> Status {
            using State = std::decay_t<decltype(state)>;
            if constexpr (std::is_same_v<State, Searching>) {
                // While an earlier list is still on screen the text is not drawn. It is drawn when
                // there is no list to look at.
                return {"Searching…", !state.previous};
            } else if constexpr (std::is_same_v<State, Shown>) {
                // Emptiness is tested before closeness, so an empty answer marked fuzzy still
                // reads as having no matches.
                if (state.hits.empty()) {
                    return {state.query.empty() ? "No recent writing." : "No matches found."};
                }
                if (state.fuzzy) {
                    return {"Showing close matches.", false};
                }
                // Three hits for an empty query give "3 recent items.", and three for a typed one
                // give "3 results."
                return {fmt::format("{} {}.", state.hits.size(), state.query.empty() ? "recent items" : "results"), false};
            } else if (state.refused_as_invalid) {
                // Any state that is neither Searching nor Shown ends in these last two branches
                // and so must have a refused_as_invalid member. This one offers no retry, since
                // the same words would be refused again.
                return {"Search for 16 words or fewer."};
            } else {
                return {"Search is temporarily unavailable.", true, true};
            }
        },
        results);
}

// The three vectors run parallel to `hits` and their tops never decrease, which the binary
// searches in rows_meeting depend on. With a rem of 16, two pages without snippets and then a chat
// with one give entry tops 0, 56, 88, row tops 24, 56, 116, heights 32, 32, 48 and a total of
// about 164.
ListPlaces list_places(std::span<Listed const> hits, float rem)
{
    ListPlaces places;
    places.entry_top.reserve(hits.size());
    places.row_top.reserve(hits.size());
    places.row_height.reserve(hits.size());
    float y = 0.0f;
    for (std::size_t row = 0; row < hits.size(); ++row) {
        // Taken before any heading is added, so the entry of a group's first row also covers the
        // heading and the gap above it.
        places.entry_top.push_back(y);
        // render_hits draws a heading under this same condition. If the two differ, the empty
        // blocks no longer match what they stand in for.
        if (row == 0 || hits[row].group != hits[row - 1].group) {
            y += heading_gap(row, rem) + heading_height(rem);
        }
        float const height = row_height(hits[row].snippet.has_value(), rem);
        places.row_top.push_back(y);
        places.row_height.push_back(height);
        y += height;
    }
    places.height = y;
    return places;
}

// Finds the half-open span of rows to build with two binary searches. For row tops 24, 56, 116
// with heights 32, 32, 48 and entry tops 0, 56, 88, a band from 60 to 100 gives rows 1 and 2,
// returned as {1, 3}.
RowSpan rows_meeting(ListPlaces const& places, float top, float bottom)
{
    auto const starts = places.row_top.begin();
    auto first = static_cast<std::size_t>(std::ranges::partition_point(places.row_top, [&](float y) { return y < top; }) - starts);
    // Only the row just before the first that begins below `top` can still reach into it.
    if (first > 0 && places.row_top[first - 1] + places.row_height[first - 1] >= top) {
        --first;
    }
    // The end is sought by entry top rather than row top, so a heading that shows at the bottom
    // edge brings its row with it even when the row itself starts below the band.
    auto const end = static_cast<std::size_t>(
        std::ranges::partition_point(places.entry_top, [&](float y) { return y <= bottom; }) - places.entry_top.begin());
    // Keeps the end from falling before the start when nothing meets the band. An empty list gives
    // {0, 0}.
    return {first, std::max(first, end)};
}

// Returns the scroll distance that brings a row into view with the least movement, or `top`
// unchanged when the row is already in view. Distances are positive downwards, the opposite sign
// of the scroll handle's offset.
float revealing(ListPlaces const& places, std::size_t row, float top, float view_height)
{
    // The row may have been chosen for a list that has since been replaced by a shorter one or by
    // none. The place is then left alone.
    if (row >= places.row_top.size()) {
        return top;
    }
    // Measured from the entry's top, so going to the first row of a group shows its heading too.
    float const from = places.entry_top[row];
    float const to = places.row_top[row] + places.row_height[row];
    // A view without height has no bottom edge to align with, so the row's entry goes to the top.
    if (from < top || view_height <= 0.0f) {
        return from;
    }
    // An entry from 88 to 164 in a view 100 high at 0 gives min(88, 64) = 64, which puts the row's
    // bottom on the view's bottom edge.
    if (to > top + view_height) {
        // A place taller than the view shows its top.
        return std::min(from, to - view_height);
    }
    return top;
}

SearchPalette SearchPalette::create(connection::Connection connection, std::optional<std::string> project, vorn::Window& window,
                                    vorn::Context<SearchPalette>& cx)
{
    // Being static, the label can be used in the lambda below without a capture.
    static constexpr std::string_view label = "Search projects, pages, and chats";
    auto field = cx.new_entity<TextField>([](vorn::Context<TextField>& field_cx) {
        TextField made(util::SharedString(label), field_cx);
        made.placeholder = util::SharedString(label);
        made.limit = 256;
        return made;
    });
    SearchPalette palette(std::move(connection), std::move(project), field);
    // Edits and Enter go to the palette's own methods, while Cancel only emits Close: the palette
    // asks its owner to close it and does not do so itself.
    palette.subscription_ = cx.subscribe_in(field, window, [](SearchPalette& palette, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                              vorn::Window&, vorn::Context<SearchPalette>& cx) {
        switch (event) {
        case TextFieldEvent::Changed:
            palette.query_changed(cx);
            break;
        case TextFieldEvent::Submit:
            palette.submit(cx);
            break;
        case TextFieldEvent::Cancel:
            cx.emit(PaletteEvent{Close{}});
            break;
        }
    });
    window.input()->focus(cx.read_entity(field).focus_handle, cx);
    // The entity does not exist yet: the first search starts once it does.
    cx.defer([](SearchPalette& palette, vorn::Context<SearchPalette>& cx) { palette.search({}, {}, cx); });
    return palette;
}

// The trimmed text is compared with the last query asked for, so typing a space at the end neither
// restarts the search nor dims the list. `typed` is a view of the field's text and is copied into
// a string before it is handed on.
void SearchPalette::query_changed(vorn::Context<SearchPalette>& cx)
{
    auto const typed = util::utf8::trim_white_space(cx.read_entity(field_).content.text.view());
    if (typed == query_) {
        return;
    }
    search(std::string(typed), typing_pause, cx);
}

// Every search passes through here: the first one, typing, Enter after a failure and the retry
// row. It moves the state to Searching at once, waits out the delay, sends the request and hands
// the outcome to answered.
void SearchPalette::search(std::string query, std::chrono::milliseconds delay, vorn::Context<SearchPalette>& cx)
{
    // Set before the request is sent, so that query_changed compares with the newest query even
    // while an answer is pending.
    query_ = std::move(query);
    // The shown list moves into Searching so that it can stay on screen, dimmed. When the state is
    // already Searching neither branch runs, and the list it holds survives further typing. A
    // failure has no list to keep.
    if (auto* shown = std::get_if<Shown>(&results_)) {
        results_ = Searching{std::move(*shown)};
    } else if (std::holds_alternative<Failed>(results_)) {
        results_ = Searching{};
    }
    // The capture copies query_ because the parameter has been moved from. answered does not
    // compare its query with query_, so a replaced search must not go on to deliver its answer
    // after this assignment.
    task_ = cx.spawn([query = query_, delay](vorn::WeakEntity<SearchPalette> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        if (delay.count() > 0) {
            co_await cx.background_executor().timer(delay);
        }
        // Filled inside the update below and awaited outside it, hence the optional.
        std::optional<vorn::Task<connection::RequestResult<api::search::SearchResults>>> answer;
        auto started = self.update(cx, [&](SearchPalette& palette, vorn::Context<SearchPalette>& cx) {
            answer = connection::run(cx, palette.connection_, [query, project = palette.project_](api::Client const& client, std::string const& token) {
                return client.search(token, query, project);
            });
        });
        // The palette went away during the delay. `answer` is then still empty and must not be
        // awaited.
        if (!started) {
            co_return;
        }
        auto result = co_await std::move(*answer);
        // The palette is reached through the weak handle a second time, as it may have closed
        // while the request ran.
        auto applied = self.update(cx, [&](SearchPalette& palette, vorn::Context<SearchPalette>& cx) {
            palette.answered(query, std::move(result), cx);
        });
        if (!applied) {
            util::log::debug(palette_log, "the search palette closed while it searched");
        }
    });
    cx.notify();
}

void SearchPalette::answered(std::string const& query, connection::RequestResult<api::search::SearchResults> result,
                             vorn::Context<SearchPalette>& cx)
{
    if (!result) {
        // The state is left as it is: the end of the session is reported to the owner by event
        // rather than shown as a failed search.
        if (result.error().session_ended()) {
            cx.emit(PaletteEvent{SessionEnded{}});
            return;
        }
        util::log::warn(palette_log, "the search failed: {}", result.error());
        // This also drops the list that Searching was holding, so nothing stays listed beside the
        // failure text.
        results_ = Failed{refused_as_invalid(result.error())};
        cx.notify();
        return;
    }
    std::vector<Listed> hits;
    // This order decides the rows' positions and therefore their numbers. Each group must stay in
    // one run, because a heading is added wherever the group changes. The pairs hold pointers so
    // that the hit vectors are not copied.
    for (auto [group, group_hits] : {std::pair{Group::Pages, &result->pages}, std::pair{Group::Chats, &result->chats},
                                     std::pair{Group::Projects, &result->projects}}) {
        auto made = hit_row::listed(group, *group_hits, query);
        hits.insert(hits.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
    results_ = Shown{query, std::move(hits), result->fuzzy};
    // Selection and pending reveal are row indices into the old list, so both are reset along with
    // the scroll position when a new list arrives.
    selected_ = 0;
    reveal_.reset();
    scroll_.set_offset({px(0), px(0)});
    cx.notify();
}

// Null while searching or after a failure, so keys cannot act on a dimmed list. The pointer
// reaches into results_ and is invalid once that is assigned.
std::vector<Listed> const* SearchPalette::shown_hits() const
{
    auto const* shown = std::get_if<Shown>(&results_);
    return shown ? &shown->hits : nullptr;
}

// Does not check the row. The callers here wrap it into the list's range first.
void SearchPalette::select(std::size_t row, vorn::Context<SearchPalette>& cx)
{
    selected_ = row;
    // The row may not be built yet: the next frame scrolls to where the list places it before it
    // builds what is in view.
    reveal_ = row;
    cx.notify();
}

void SearchPalette::select_next(vorn::Context<SearchPalette>& cx)
{
    // The check for an empty list also guards the remainder against division by zero. In a list of
    // five, the step from row 4 leads to row 0.
    if (auto const* hits = shown_hits(); hits && !hits->empty()) {
        select((selected_ + 1) % hits->size(), cx);
    }
}

void SearchPalette::select_previous(vorn::Context<SearchPalette>& cx)
{
    if (auto const* hits = shown_hits(); hits && !hits->empty()) {
        // The size is added before one is subtracted because the index is unsigned. From row 0 of
        // five this gives (0 + 5 - 1) % 5 = 4.
        select((selected_ + hits->size() - 1) % hits->size(), cx);
    }
}

void SearchPalette::open_numbered(std::size_t number, vorn::Context<SearchPalette>& cx)
{
    // Numbers count from one across all groups, so 3 opens the hit at index 2. A number beyond the
    // list does nothing.
    if (auto const* hits = shown_hits(); hits && number >= 1 && number <= hits->size()) {
        cx.emit(PaletteEvent{Open{(*hits)[number - 1].hit}});
    }
}

// Enter opens the selected hit, or repeats a search that failed for a reason other than its
// wording. While a search runs it does nothing.
void SearchPalette::submit(vorn::Context<SearchPalette>& cx)
{
    if (auto const* hits = shown_hits()) {
        if (selected_ < hits->size()) {
            cx.emit(PaletteEvent{Open{(*hits)[selected_].hit}});
        }
    } else if (auto const* failed = std::get_if<Failed>(&results_); failed && !failed->refused_as_invalid) {
        search(query_, {}, cx);
    }
}

vorn::AnyElement SearchPalette::render_hits(vorn::Window& window, vorn::Context<SearchPalette>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    // Only a current answer is live. A list kept from before gets no selection, hover or click
    // handler, so a stale hit cannot be opened from it.
    bool const live = std::holds_alternative<Shown>(results_);
    std::vector<Listed> const* hits = shown_hits();
    if (auto const* searching = std::get_if<Searching>(&results_); searching && searching->previous) {
        hits = &searching->previous->hits;
    }
    // A previous list is dimmed whole, its marks too.
    vorn::HighlightStyle const highlight{.color = live ? palette.text : palette.placeholder, .font_weight = 500.0f};
    vorn::Div list = vorn::div()
                         .id("search-hits")
                         .track_scroll(scroll_)
                         .flex()
                         .flex_col()
                         .overflow_y_scroll()
                         .min_h(px(0))
                         .p_x(rems(0.5f))
                         .role(vorn::A11yRole::ListBox)
                         .aria_label("Search results");
    // Only the rows in view are built; two empty blocks above and below them keep the place of the
    // rest, so that the scroll range is the whole list's and a long answer costs a frame what a
    // short one does.
    float const rem = window.rem_size().value;
    std::span<Listed const> const rows = hits ? std::span<Listed const>(*hits) : std::span<Listed const>();
    // Worked out anew each frame, so a changed rem size or list needs no separate update.
    ListPlaces const places = list_places(rows, rem);
    // Must run before band_of reads the offset, or this frame would build the rows at the old
    // place. Clearing the request afterwards lets the user scroll away from the selected row.
    if (reveal_) {
        float const top = revealing(places, *reveal_, -scroll_.offset().y.value, scroll_.bounds().size.height.value);
        scroll_.set_offset({scroll_.offset().x, px(-top)});
        reveal_.reset();
    }
    Band const band = band_of(scroll_, places.height, window);
    RowSpan const span = rows_meeting(places, band.top, band.bottom);
    // The block is as high as everything before the first built entry, so that entry lands where
    // list_places put it.
    if (span.first > 0) {
        list = std::move(list).child(vorn::div().flex_none().h(px(places.entry_top[span.first])));
    }
    for (std::size_t row = span.first; row < span.end; ++row) {
        Listed const& hit = rows[row];
        // Compared with the row before it in the whole list, not the one built before it, so a
        // span that starts in the middle of a group gets no extra heading.
        if (row == 0 || hit.group != rows[row - 1].group) {
            util::SharedString const group(hit_row::label(hit.group));
            list = std::move(list).child(ui::type_style(ui::heading(vorn::div().id(vorn::ElementId(group)), group, 3)
                                                            .p_y(rems(0.25f))
                                                            .p_x(rems(0.5f))
                                                            .mt(px(heading_gap(row, rem)))
                                                            .text_color(palette.text_secondary)
                                                            .child(util::SharedString(hit_row::label(hit.group))),
                                                        heading_style, theme));
        }
        bool const selected = live && row == selected_;
        // The zero minimum width lets the column shrink below its text, which the ellipsis needs.
        // The gap here and the padding of the line below are counted in row_height.
        vorn::Div text = vorn::div()
                             .flex()
                             .flex_col()
                             .flex_1()
                             .min_w(px(0))
                             .gap(rems(0.125f))
                             .child(vorn::div().whitespace_nowrap().overflow_hidden().text_ellipsis().child(hit_row::marked_text(hit.title, highlight)));
        if (hit.snippet) {
            text = std::move(text).child(ui::type_style(vorn::div()
                                                            .whitespace_nowrap()
                                                            .overflow_hidden()
                                                            .text_ellipsis()
                                                            .text_color(palette.text_secondary)
                                                            .child(hit_row::marked_text(*hit.snippet, highlight)),
                                                        snippet_style, theme));
        }
        // The group's label is part of the element id because a hit's id is only known within its
        // group.
        vorn::Div line = vorn::div()
                             .id(vorn::ElementId(util::SharedString(fmt::format("search-{}-{}", hit_row::label(hit.group), hit_row::hit_id(hit.hit)))))
                             .role(vorn::A11yRole::ListBoxOption)
                             .aria_label(hit.label)
                             .aria([&](vorn::AriaProperties& aria) {
                                 // Only the first nine rows have a key binding, so only they
                                 // announce a shortcut.
                                 if (row < 9) {
                                     aria.keyboard_shortcut = util::SharedString(fmt::format("Control+{}", row + 1));
                                 }
                                 aria.selected = selected;
                             })
                             .flex()
                             .flex_none()
                             .items_center()
                             .min_h(rems(2.0f))
                             .gap(rems(0.5f))
                             .p_y(rems(0.25f))
                             .p_x(rems(0.5f))
                             .rounded(rems(0.5f))
                             .text_color(live ? palette.text : palette.placeholder);
        if (live) {
            line = std::move(line)
                       .cursor_pointer()
                       .hover([bg = palette.row_hover](vorn::StyleRefinement s) {
                           s.background = vorn::solid_background(bg);
                           return s;
                       })
                       .on_click(cx.listener<vorn::ClickEvent>([hit = hit.hit](SearchPalette&, vorn::ClickEvent const&, vorn::Window&,
                                                                               vorn::Context<SearchPalette>& cx) {
                           cx.emit(PaletteEvent{Open{hit}});
                       }))
                       .on_hover(cx.listener<bool>([row](SearchPalette& palette, bool const& hovered, vorn::Window&, vorn::Context<SearchPalette>& cx) {
                           // Sets the selection directly instead of through select, which would
                           // ask for a reveal and could scroll the list under the pointer. The
                           // state is checked again because it may have changed since the row was
                           // built.
                           if (hovered && palette.selected_ != row && std::holds_alternative<Shown>(palette.results_)) {
                               palette.selected_ = row;
                               cx.notify();
                           }
                       }));
            if (selected) {
                line = std::move(line).bg(palette.row_hover);
            }
        }
        if (std::holds_alternative<api::search::Found::Project>(hit.hit.found.value)) {
            line = std::move(line).child(ui::icon::Icon{ui::icon::IconName::ProjectFolders, 1.0f, palette.text_secondary});
        }
        list = std::move(list).child(ui::type_style(std::move(line).child(std::move(text)), row_style, theme));
    }
    // Stands in for the rest of the content. With a total height of 164 and an end at row 2, whose
    // entry starts at 88, the block is 76 high.
    if (span.end < rows.size()) {
        list = std::move(list).child(vorn::div().flex_none().h(px(places.height - places.entry_top[span.end])));
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget("search.results", std::move(list)).label("Open a search result"));
}

vorn::AnyElement SearchPalette::render_status(vorn::Context<SearchPalette>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const [text, visible, retry] = status(results_);
    util::SharedString const said(text);
    vorn::Div status = ui::status(vorn::div().id("search-status"), said).p(rems(0.5f));
    // ui::status gets the text either way, and only a visible status also draws it.
    if (visible) {
        status = ui::type_style(std::move(status).text_color(theme.palette().text_secondary).child(said), row_style, theme);
    }
    vorn::Div column = vorn::div().flex().flex_col().child(std::move(status));
    if (retry) {
        column = std::move(column).child(ui::menu_row::MenuRow(vorn::ElementId("search-retry"), "Retry search")
                                             .on_click(cx.listener<vorn::ClickEvent>([](SearchPalette& palette, vorn::ClickEvent const&,
                                                                                        vorn::Window&, vorn::Context<SearchPalette>& cx) {
                                                 // Asks for the same query again without the typing
                                                 // pause.
                                                 palette.search(palette.query_, {}, cx);
                                             })));
    }
    return vorn::into_any_element(std::move(column));
}

vorn::AnyElement SearchPalette::render(vorn::Window& window, vorn::Context<SearchPalette>& cx)
{
    // The root carries the key context and the listeners for its actions, with the query field
    // inside it, so key presses in the focused field can reach them.
    auto root = vorn::div()
                    .key_context("SearchPalette")
                    .flex()
                    .flex_col()
                    .min_h(px(0))
                    .on_action<SelectNextHit>(cx.listener<SelectNextHit>([](SearchPalette& p, SelectNextHit const&, vorn::Window&,
                                                                            vorn::Context<SearchPalette>& cx) { p.select_next(cx); }))
                    .on_action<SelectPreviousHit>(cx.listener<SelectPreviousHit>([](SearchPalette& p, SelectPreviousHit const&, vorn::Window&,
                                                                                    vorn::Context<SearchPalette>& cx) { p.select_previous(cx); }))
                    .on_action<OpenNumberedHit>(cx.listener<OpenNumberedHit>([](SearchPalette& p, OpenNumberedHit const& action, vorn::Window&,
                                                                                vorn::Context<SearchPalette>& cx) { p.open_numbered(action.number, cx); }))
                    // The focus stays in the query field while the palette is open.
                    .on_action<ui::FocusNext>(cx.listener<ui::FocusNext>([](SearchPalette& p, ui::FocusNext const&, vorn::Window& window,
                                                                            vorn::Context<SearchPalette>& cx) {
                        window.input()->focus(cx.read_entity(p.field_).focus_handle, cx);
                    }))
                    .on_action<ui::FocusPrevious>(cx.listener<ui::FocusPrevious>([](SearchPalette& p, ui::FocusPrevious const&, vorn::Window& window,
                                                                                    vorn::Context<SearchPalette>& cx) {
                        window.input()->focus(cx.read_entity(p.field_).focus_handle, cx);
                    }))
                    .child(ui::vael_target::VaelTarget("search.query",
                                                       vorn::div()
                                                           .flex()
                                                           .flex_none()
                                                           .items_center()
                                                           .h(rems(2.75f))
                                                           .p_x(rems(1.0f))
                                                           .child(vorn::div().flex_1().min_w(px(0)).child(vorn::AnyView(field_))))
                               .label("Type a search"))
                    .child(render_hits(window, cx))
                    .child(render_status(cx));
    return ui::dialog::Dialog(vorn::ElementId("search"), "Search your writing")
        .description("Search projects, pages, and chats. Use arrow keys to select, Enter to open, or Control and a number to open a "
                     "result. Press Escape to close.")
        .wide()
        .top_anchored()
        .on_dismiss([self = cx.weak_entity()](vorn::Window&, vorn::App& app) {
            // The callback holds only a weak handle, so it does not keep the palette alive.
            // Dismissing emits the same Close event as Cancel in the field.
            auto const alive = self.update(app, [](SearchPalette&, vorn::Context<SearchPalette>& cx) { cx.emit(PaletteEvent{Close{}}); });
            if (!alive) {
                util::log::debug(palette_log, "the search palette closed before it was dismissed");
            }
        })
        .child(std::move(root))
        .render(window, cx);
}

}  // namespace workspace::search::palette
