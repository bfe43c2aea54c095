#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "api/scenes.h"
#include "util/date_time.h"

namespace realtime::tessaline {
struct PlannedScene;
}  // namespace realtime::tessaline
namespace vorn {
class ElementId;
}  // namespace vorn

// A project's scenes as the outline holds them: one list in the order the service sent them and
// the writer inserted them, each scene known by its service id or, before it reaches the service,
// by a number of the outline's own; the texts shown for a scene, and the list operations that
// place new scenes and number a page's scenes again.
namespace workspace::outline::scenes {

inline constexpr std::string_view title_placeholder = "What happens next?";
inline constexpr std::string_view description_placeholder = "Describe your scene";

struct Saved {
    api::scenes::SceneId id;
    friend bool operator==(Saved const&, Saved const&) = default;
};
struct Local {
    std::uint64_t number = 0;
    friend bool operator==(Local const&, Local const&) = default;
};

class SceneKey {
public:
    SceneKey(Saved saved) : key_(std::move(saved)) {}
    SceneKey(Local local) : key_(local) {}

    Saved const* saved() const { return std::get_if<Saved>(&key_); }
    bool local() const { return std::holds_alternative<Local>(key_); }
    std::optional<std::uint64_t> local_number() const
    {
        auto const* local = std::get_if<Local>(&key_);
        return local ? std::optional(local->number) : std::nullopt;
    }
    // The id of every element of this scene's row: "scene-<id>-<suffix>" or "blank-scene-<n>-<suffix>".
    vorn::ElementId element_id(std::string_view suffix) const;

    friend bool operator==(SceneKey const&, SceneKey const&) = default;

private:
    std::variant<Saved, Local> key_;
};

struct OutlineScene {
    std::string title;
    std::string summary;
    std::vector<std::string> characters;
    SceneKey key;
    std::optional<api::scenes::PageId> page_id;
    std::optional<std::string> label;
    std::optional<std::uint32_t> page_number;
    std::optional<std::uint32_t> position;
    std::optional<util::DateTime> updated_at;
    std::uint32_t sort_order = 0;

    static OutlineScene from_service(api::scenes::Scene const& scene);
    static OutlineScene planned(realtime::tessaline::PlannedScene const& scene, std::uint64_t local);

    std::string display_title() const;
    std::string display_number() const;
    // A scene the writer added and has not written yet: both texts blank or their placeholders.
    bool untouched() const;

    bool operator==(OutlineScene const&) const = default;
};

// Whether `text`, trimmed, is empty or exactly `placeholder`.
bool blank_or(std::string_view text, std::string_view placeholder);

// The index of the scene with `key`; none when it is not in the list.
std::optional<std::size_t> index_of(std::vector<OutlineScene> const& scenes, SceneKey const& key);
OutlineScene* find(std::vector<OutlineScene>& scenes, SceneKey const& key);
OutlineScene const* find(std::vector<OutlineScene> const& scenes, SceneKey const& key);

// Puts `added` right after the scene at `index` and numbers that scene's page again; false (and
// nothing changed) when the index is out of range or nothing is added.
bool insert_after(std::vector<OutlineScene>& scenes, std::size_t index, std::vector<OutlineScene> added);
// Numbers the scenes of one page (none: the scenes without a page) 1, 2, … in list order.
void renumber_page(std::vector<OutlineScene>& scenes, std::optional<std::uint32_t> page_number);
// The saved scenes of the page whose sort order differs from `before`, highest new order first.
std::vector<std::pair<api::scenes::SceneId, std::uint32_t>> shifted_orders(std::vector<OutlineScene> const& after,
                                                                           std::optional<std::uint32_t> page_number,
                                                                           std::vector<OutlineScene> const& before);

// A fresh read replaces the list, but the scenes that exist only here (typed blank scenes, planned
// scenes not yet saved) would be lost with it: each stays, after the scene it followed when that
// scene is still listed, else last on its page, and every page that took one is numbered again.
std::vector<OutlineScene> with_local_scenes(std::vector<OutlineScene> read, std::vector<OutlineScene> const& held);

// The list's scenes grouped by page, in the order of each page's first scene: the page number
// (none for the scenes without a page) and the indices of its scenes in list order.
struct PageGroup {
    std::optional<std::uint32_t> page_number;
    std::vector<std::size_t> indices;
};
std::vector<PageGroup> page_groups(std::vector<OutlineScene> const& scenes);

}  // namespace workspace::outline::scenes
