// The outline's list of scenes and the operations that keep its numbering, its local scenes and
// its selection.
#include "workspace/outline/scene_list.h"

#include <algorithm>

#include "realtime/tessaline/frame.h"

#include "workspace/outline/editing.h"
#include "workspace/outline/outline.h"

namespace workspace::outline::scenes {

namespace {

// The pointer leads into the vector, so an insert or erase makes it stale. A key that is not
// listed gives null.
OutlineScene* find_in(std::vector<OutlineScene>& scenes, SceneKey const& key)
{
    auto const found = std::ranges::find(scenes, key, &OutlineScene::key);
    return found == scenes.end() ? nullptr : &*found;
}

// `added` as `placement` says: right after the anchor, or, without one, last on the page; on a
// page without scenes, after the scenes of the pages before it. False when the anchor is gone.
bool place_in(std::vector<OutlineScene>& list, continuing::Placement const& placement, std::vector<OutlineScene> added)
{
    if (placement.anchor) {
        auto const at = index_of(list, *placement.anchor);
        return at && insert_after(list, *at, std::move(added));
    }
    // Starts at the front, so a page earlier than all the listed ones goes first. For pages 1, 1,
    // 3 and a placement on page 2, `end` stops after the second scene, ahead of page 3. The loop
    // does not stop at a higher page, since an inserted scene may stand out of page order, and
    // scenes without a page number never move `end`.
    auto end = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->page_number && *it->page_number <= placement.page_number) {
            end = it + 1;
        }
    }
    list.insert(end, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    renumber_page(list, placement.page_number);
    return true;
}

}  // namespace

void SceneList::begin_reading(vorn::Task<void> task)
{
    reading_ = std::move(task);
}

void SceneList::read(std::vector<OutlineScene> read, runtime::Instant at)
{
    reading_.reset();
    loading_ = false;
    read_at_ = at;
    // The old list is still whole while `with_local_scenes` picks from it; the assignment happens
    // after the result is built.
    scenes_ = with_local_scenes(std::move(read), scenes_);
}

// `read_at_` keeps the time of the last read that succeeded, so `read_before` goes on measuring
// from there. Loading ends even when no read has ever succeeded.
void SceneList::read_failed()
{
    reading_.reset();
    loading_ = false;
}

OutlineScene const* SceneList::find(SceneKey const& key) const
{
    return scenes::find(scenes_, key);
}

OutlineScene const* SceneList::next_on_page(SceneKey const& key) const
{
    auto const index = index_of(scenes_, key);
    // The bounds test must come before the access to the next scene. Two neighbours that both lack
    // a page number compare equal, so they count as one page.
    if (!index || *index + 1 >= scenes_.size() || scenes_[*index + 1].page_number != scenes_[*index].page_number) {
        return nullptr;
    }
    return &scenes_[*index + 1];
}

OutlineScene const* SceneList::story_before(std::uint32_t page_number) const
{
    if (scenes_.empty()) {
        return nullptr;
    }
    OutlineScene const* after = nullptr;
    for (auto const& scene : scenes_) {
        // `>=` lets a later scene on the same page win, which gives that page's last one. For
        // pages 1, 2, 2, 4 and page 3 asked for, the second scene of page 2 is found; for page 1
        // nothing is earlier, and the scene on page 4 is returned.
        if (scene.page_number && *scene.page_number < page_number && (after == nullptr || *scene.page_number >= *after->page_number)) {
            after = &scene;
        }
    }
    return after != nullptr ? after : &scenes_.back();
}

std::vector<api::scenes::SceneChange> SceneList::page_orders(std::optional<std::uint32_t> page) const
{
    std::vector<api::scenes::SceneChange> changes;
    for (auto const& scene : scenes_) {
        // A scene made here has no service id to address a change to, so it is passed over.
        if (auto const* saved = scene.key.saved(); saved != nullptr && scene.page_number == page) {
            changes.push_back(api::scenes::SceneChange{saved->id, api::scenes::SceneUpdate{.sort_order = scene.sort_order}});
        }
    }
    return changes;
}

void SceneList::toggle_selected(SceneKey const& key)
{
    if (selected_ == key) {
        selected_.reset();
    } else {
        selected_ = key;
    }
}

std::optional<std::uint64_t> SceneList::add_blank(SceneKey const& anchor)
{
    auto const index = index_of(scenes_, anchor);
    if (!index) {
        return std::nullopt;
    }
    // A reference into `scenes_`: its page is copied into the blank before the insert below, which
    // can move the list's storage.
    auto const& before = scenes_[*index];
    std::uint64_t const number = next_local_++;
    OutlineScene blank{.title = std::string(title_placeholder),
                       .summary = std::string(description_placeholder),
                       .characters = {},
                       .key = Local{number},
                       .page_id = before.page_id,
                       .label = std::nullopt,
                       .page_number = before.page_number,
                       .position = std::nullopt,
                       .updated_at = std::nullopt,
                       .sort_order = 0};
    insert_after(scenes_, *index, {std::move(blank)});
    selected_ = Local{number};
    return number;
}

std::vector<OutlineScene> SceneList::numbered(std::span<realtime::tessaline::PlannedScene const> planned)
{
    std::vector<OutlineScene> out;
    out.reserve(planned.size());
    for (auto const& scene : planned) {
        // The counter moves on for every planned scene, whether or not the result is ever placed,
        // so local numbers may have gaps but do not repeat.
        out.push_back(OutlineScene::planned(scene, next_local_++));
    }
    return out;
}

void SceneList::plan(std::span<realtime::tessaline::PlannedScene const> planned)
{
    scenes_ = numbered(planned);
}

bool SceneList::commit(SceneKey const& key, editing::SceneField field, std::string_view typed)
{
    auto* scene = find_in(scenes_, key);
    if (scene == nullptr) {
        return false;
    }
    std::string value = editing::committed_value(*scene, field, typed);
    std::string& text = field == editing::SceneField::Title ? scene->title : scene->summary;
    // The comparison is with the committed text, not the typed one. Emptying a blank scene's title
    // that still holds its placeholder commits the placeholder again, which is no change.
    if (value == text) {
        return false;
    }
    text = std::move(value);
    return true;
}

void SceneList::stored(SceneKey const& key, api::scenes::Scene const& saved)
{
    if (auto* scene = find_in(scenes_, key)) {
        scene->title = saved.title.value_or("");
        scene->summary = saved.summary.value_or("");
        scene->updated_at = saved.updated_at;
    }
}

OutlineScene const* SceneList::saved_as(std::uint64_t number, api::scenes::Scene const& reply)
{
    // Kept apart because the scene's own key is overwritten before the selection is compared with
    // the old one.
    SceneKey const local = Local{number};
    auto* scene = find_in(scenes_, local);
    if (scene == nullptr) {
        return nullptr;
    }
    // Both texts are worked out while the scene still has its local key; the key changes after
    // them.
    scene->title = editing::written(*scene, editing::SceneField::Title);
    scene->summary = editing::written(*scene, editing::SceneField::Description);
    scene->key = Saved{reply.id};
    scene->updated_at = reply.updated_at;
    if (selected_ == local) {
        selected_ = scene->key;
    }
    return scene;
}

std::optional<SceneList::Removed> SceneList::remove(SceneKey const& key)
{
    auto const index = index_of(scenes_, key);
    if (!index) {
        return std::nullopt;
    }
    // The page is taken before the erase, after which the index stands for the following scene.
    // `key` is read again further down, so it must not refer to a key stored inside `scenes_`.
    Removed const removed{scenes_[*index].page_number};
    scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(*index));
    renumber_page(scenes_, removed.page_number);
    if (selected_ == key) {
        selected_.reset();
    }
    return removed;
}

std::optional<SceneList::Placing> SceneList::placing(continuing::Placement const& placement, std::vector<OutlineScene> added) const
{
    // The placement is tried on a copy, and the differences from the real list are the answer.
    std::vector<OutlineScene> after = scenes_;
    if (!place_in(after, placement, std::move(added))) {
        return std::nullopt;
    }
    Placing placed{shifted_orders(after, placement.page_number, scenes_), {}};
    for (auto const& scene : after) {
        // A local key that the current list does not hold marks a scene as one of the added ones;
        // local scenes listed before are left out.
        if (scene.key.local() && scenes::find(scenes_, scene.key) == nullptr) {
            placed.added.push_back(scene);
        }
    }
    return placed;
}

void SceneList::place(continuing::Placement const& placement, std::vector<OutlineScene> added)
{
    continuing::Placement now = placement;
    // Without its anchor the placement takes the end-of-page path of `place_in`, which cannot
    // fail, so the result below needs no check.
    if (now.anchor && !index_of(scenes_, *now.anchor)) {
        now.anchor.reset();
    }
    place_in(scenes_, now, std::move(added));
}

}  // namespace workspace::outline::scenes
