#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/instant.h"
#include "vorn/base/runtime.h"
#include "workspace/outline/scenes.h"

namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline
namespace workspace::outline::continuing {
struct Placement;
}  // namespace workspace::outline::continuing
namespace workspace::outline::editing {
enum class SceneField : std::uint8_t;
}  // namespace workspace::outline::editing

// The outline's list of scenes, in the order the service sent them and the writer inserted them,
// with the selected one and the read that fills it. Every change goes through the operations
// below, which keep the list's rules: a page's scenes are numbered again whenever the page gains or
// loses one, a fresh read keeps the scenes that exist only here, a scene made here gets the next
// local number and takes its service id once saved, and the selection follows its scene's key and
// goes with its scene.
namespace workspace::outline::scenes {

class SceneList {
public:
    // ---- reading the project's scenes ----
    // A read starts; it replaces one under way.
    void begin_reading(vorn::Task<void> task);
    // The read came back at `at` with the service's scenes: they are the list now, each scene that
    // exists only here kept among them.
    void read(std::vector<OutlineScene> read, runtime::Instant at);
    // The read failed: the list stays as it was.
    void read_failed();
    // Until the first read ends.
    [[nodiscard]] bool loading() const { return loading_; }
    // Whether the scenes were read and no read of them runs.
    [[nodiscard]] bool settled() const { return !loading_ && !reading_; }
    // Whether a read came back and is at least `age` old at `now`.
    [[nodiscard]] bool read_before(runtime::Instant now, runtime::Duration age) const { return read_at_ && now - *read_at_ >= age; }

    // ---- what the list holds ----
    [[nodiscard]] std::span<OutlineScene const> in_order() const { return scenes_; }
    [[nodiscard]] bool empty() const { return scenes_.empty(); }
    [[nodiscard]] std::size_t size() const { return scenes_.size(); }
    [[nodiscard]] OutlineScene const* find(SceneKey const& key) const;
    // The scene right after `key` on the same page; none when `key` is its page's last.
    [[nodiscard]] OutlineScene const* next_on_page(SceneKey const& key) const;
    // The scene whose story a plan of page `page_number` continues: the last scene of the nearest
    // earlier page with scenes, else the last scene of all; none in an empty list.
    [[nodiscard]] OutlineScene const* story_before(std::uint32_t page_number) const;
    [[nodiscard]] std::vector<PageGroup> groups() const { return page_groups(scenes_); }
    // The sort orders of the saved scenes of page `page` (none: the scenes without a page), as the
    // list holds them now.
    [[nodiscard]] std::vector<api::scenes::SceneChange> page_orders(std::optional<std::uint32_t> page) const;

    // ---- the selection ----
    [[nodiscard]] std::optional<SceneKey> const& selected() const { return selected_; }
    // Selects `key`, or clears the selection when `key` is already selected.
    void toggle_selected(SceneKey const& key);
    void select(SceneKey key) { selected_ = std::move(key); }
    void deselect() { selected_.reset(); }

    // ---- changes ----
    // A blank scene right after `anchor`, on its page, selected; its local number, none when
    // `anchor` is not in the list.
    std::optional<std::uint64_t> add_blank(SceneKey const& anchor);
    // Planned scenes as the list holds them, each without a service id given the next local number.
    [[nodiscard]] std::vector<OutlineScene> numbered(std::span<realtime::tessaline::PlannedScene const> planned);
    // The plan replaces the list.
    void plan(std::span<realtime::tessaline::PlannedScene const> planned);
    // The committed text of one field: a blank scene's emptied field falls back to its
    // placeholder. False when the scene is not listed or already held that text.
    bool commit(SceneKey const& key, editing::SceneField field, std::string_view typed);
    // The scene as the service stored it after a rewrite: its texts and its time.
    void stored(SceneKey const& key, api::scenes::Scene const& saved);
    // The scene made here under `number` is on the service as `reply`: its unwritten texts are
    // empty from now on, as they are there, and it and the selection take the service's id. The
    // scene, none when a read replaced it meanwhile.
    OutlineScene const* saved_as(std::uint64_t number, api::scenes::Scene const& reply);

    struct Removed {
        std::optional<std::uint32_t> page_number;
    };
    // Takes the scene out, numbers its page again and drops it from the selection; its page, none
    // when the scene is not listed.
    std::optional<Removed> remove(SceneKey const& key);

    // What putting `added` in as `placement` says would do, the list left as it is: the saved
    // scenes whose sort order it shifts (highest new order first) and the added scenes as numbered
    // in place. None when the placement's anchor is not in the list.
    struct Placing {
        std::vector<std::pair<api::scenes::SceneId, std::uint32_t>> shifted;
        std::vector<OutlineScene> added;
    };
    [[nodiscard]] std::optional<Placing> placing(continuing::Placement const& placement, std::vector<OutlineScene> added) const;
    // Puts continued scenes into the list as it is now: after the placement's anchor, or last on the
    // page when the writer removed the anchor meanwhile.
    void place(continuing::Placement const& placement, std::vector<OutlineScene> added);

private:
    friend struct ::workspace::outline::OutlineTestView;

    std::vector<OutlineScene> scenes_;
    std::optional<SceneKey> selected_;
    std::optional<vorn::Task<void>> reading_;
    std::optional<runtime::Instant> read_at_;
    bool loading_ = true;
    // The local number of the next scene made here.
    std::uint64_t next_local_ = 0;
};

}  // namespace workspace::outline::scenes
