#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/text_area/text_area.h"
#include "vorn/app/app.h"
#include "workspace/outline/scenes.h"

// The one in-place edit of a scene's title or description, and the saves of committed edits.
namespace workspace::outline::editing {

enum class SceneField : std::uint8_t { Title, Description };

std::string_view placeholder(SceneField field);
std::string_view name(SceneField field);

struct Editing {
    scenes::SceneKey key;
    SceneField field;
    vorn::Entity<ui::text_area::TextArea> area;
    vorn::Subscription blurred;
    vorn::Subscription events;
};

// A field whose PATCH is in flight: a later commit of the same field waits here for it, so that
// the service never sees an older value arrive after a newer one. Only the newest waits.
struct FieldSave {
    api::scenes::SceneId id;
    SceneField field;
    std::optional<std::string> next;
};

// The last save of a scene that failed, shown in its row until a later save of it succeeds.
struct SaveFailure {
    scenes::SceneKey key;
    std::string text;
};

// A blank scene the writer made, not yet on the service. It goes there with its first written
// text; while that request runs (`sending`), later commits change the list only, and what they
// changed follows once the scene has its id.
struct Blank {
    std::uint64_t number = 0;
    bool sending = false;
};

// The value a commit stores: a blank scene's emptied field falls back to its placeholder; every
// other text is kept exactly as typed.
std::string committed_value(scenes::OutlineScene const& scene, SceneField field, std::string_view typed);
// A field's text as the service keeps it: empty while it is blank or its placeholder.
std::string written(scenes::OutlineScene const& scene, SceneField field);
// The text an edit starts from: empty for a blank scene's field that still shows its placeholder.
std::string initial_text(scenes::OutlineScene const& scene, SceneField field);

}  // namespace workspace::outline::editing
