#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/projects.h"
#include "api/vael/context.h"
#include "document/document.h"

// Building the request context of one window from what the window shows. The workspace
// implements `ShownWindow` over its navigation, library, writing view, editor and the window's
// last frame; the builder reads it synchronously on the main thread and copies what it keeps, so
// the views it is handed need to live only for the call.
namespace api::vael::context {

// The settings sections in the order of the section list; their names go into the route.
enum class SettingsSection : std::uint8_t { preferences, vael, profile, models, security, notifications, support };

// Where the window stands.
struct LibraryPlace {};
struct ProjectPlace {
    std::string_view project;
};
struct PagePlace {
    std::string_view project;
    std::string_view page;
};
struct CanvasPlace {
    std::string_view project;
};
struct SettingsPlace {
    SettingsSection section = SettingsSection::preferences;
};
struct WritingRecordPlace {
    std::string_view project;
};
using Place = std::variant<LibraryPlace, ProjectPlace, PagePlace, CanvasPlace, SettingsPlace, WritingRecordPlace>;

// The page open in the writing view, loaded into its editor.
struct OpenPage {
    std::string_view page_id;
    std::string_view title;
    // The page's index in the library's list of the project's pages; none while that list is
    // unread or when it lacks the page.
    std::optional<std::size_t> index;
    // The UUID made when the page was opened in the writing view (its draft's), and the editor's
    // count of documents taken since: together they name the state of the page's content.
    std::string_view session_id;
    std::uint64_t version = 0;
    document::Document document = document::Document::empty();
    document::Position anchor = 0;
    document::Position head = 0;
    // Whether the draft's save state says the page is saved.
    bool saved = true;
};

// A companion target the window drew in its last finished frame.
struct DrawnTarget {
    std::string_view id;
    std::optional<std::string_view> label;
};

// What one window shows, as the context needs it.
class ShownWindow {
public:
    virtual ~ShownWindow() = default;
    virtual Place place() const = 0;
    // The library's projects; none while the list has not been read.
    virtual std::optional<std::span<projects::Project const>> projects() const = 0;
    // None unless a page is open in the writing view and loaded into its editor.
    virtual std::optional<OpenPage> open_page() const = 0;
    // In drawing order.
    virtual std::vector<DrawnTarget> drawn_targets() const = 0;
};

// The context of the window: route, host "desktop", the project when the library lists it, the
// open page, the targets; no guidance (the turn adds the walkthrough's). Never fails.
Context build(ShownWindow const& window);

// The open page of the window, when its place is that page.
std::optional<Document> open_document(ShownWindow const& window);

// The page as a context describes it.
Document describe(OpenPage const& page);

// The route of a place; a page is named by its number when its document is described, else by
// its id.
std::string route(Place const& place, std::optional<std::uint32_t> page_number);

// Targets without a label are passed over; an id drawn again marks its first entry not ready;
// the first 100 entries are kept.
std::vector<Target> observed(std::span<DrawnTarget const> drawn);

inline constexpr std::size_t max_targets = 100;

}  // namespace api::vael::context
