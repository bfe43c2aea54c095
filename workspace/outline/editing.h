#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "workspace/outline/scenes.h"

namespace ui::text_area {
class TextArea;
}  // namespace ui::text_area
namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline

// The one in-place edit of a scene's title or description, and the rules of the text a commit
// stores; the saves of committed edits are in saves.h.
namespace workspace::outline::editing {

enum class SceneField : std::uint8_t { Title, Description };

std::string_view placeholder(SceneField field);
std::string_view name(SceneField field);

// The one field being edited in place, in its own text area; opening another replaces it.
class OpenEdit {
public:
    void open(scenes::SceneKey key, SceneField field, vorn::Entity<ui::text_area::TextArea> area, vorn::Subscription blurred,
              vorn::Subscription events);
    // The open edit's scene, field and area, handed over to be committed; none when no edit is open.
    struct Taken {
        scenes::SceneKey key;
        SceneField field;
        vorn::Entity<ui::text_area::TextArea> area;
    };
    std::optional<Taken> take();

    [[nodiscard]] bool is_open() const { return open_.has_value(); }
    [[nodiscard]] bool edits(scenes::SceneKey const& key) const { return open_ && open_->key == key; }
    [[nodiscard]] bool edits(scenes::SceneKey const& key, SceneField field) const { return edits(key) && open_->field == field; }
    // The scene and the field being edited; only while an edit is open.
    [[nodiscard]] scenes::SceneKey const& key() const { return open_->key; }
    [[nodiscard]] SceneField field() const { return open_->field; }
    [[nodiscard]] vorn::Entity<ui::text_area::TextArea> const& area() const { return open_->area; }
    // The scene made here under `local` is saved as `saved`.
    void rekey(scenes::SceneKey const& local, scenes::SceneKey const& saved);

private:
    friend struct ::workspace::outline::OutlineTestView;

    struct Open {
        scenes::SceneKey key;
        SceneField field;
        vorn::Entity<ui::text_area::TextArea> area;
        vorn::Subscription blurred;
        vorn::Subscription events;
    };
    std::optional<Open> open_;
};

// The value a commit stores: a blank scene's emptied field falls back to its placeholder; every
// other text is kept exactly as typed.
std::string committed_value(scenes::OutlineScene const& scene, SceneField field, std::string_view typed);
// A field's text as the service keeps it: empty while it is blank or its placeholder.
std::string written(scenes::OutlineScene const& scene, SceneField field);
// The text an edit starts from: empty for a blank scene's field that still shows its placeholder.
std::string initial_text(scenes::OutlineScene const& scene, SceneField field);

}  // namespace workspace::outline::editing
