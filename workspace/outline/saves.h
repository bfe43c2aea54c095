#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/base/runtime.h"
#include "workspace/outline/scenes.h"

namespace workspace::outline {
struct OutlineTestView;
}  // namespace workspace::outline
namespace workspace::outline::editing {
enum class SceneField : std::uint8_t;
}  // namespace workspace::outline::editing

// The saves of the writer's changes to scenes: the requests under way, a field's newer value
// waiting for its save before it, the last failed save of each scene, and the blank scenes made
// here that are not yet on the service.
namespace workspace::outline::editing {

class Saves {
public:
    // ---- the requests under way ----
    // The number the next request is kept under.
    [[nodiscard]] std::uint64_t reserve() { return next_++; }
    void keep(std::uint64_t number, vorn::Task<void> request);
    // The request kept under `number` is handled.
    void done(std::uint64_t number) { requests_.erase(number); }

    // ---- a field's saves ----
    // A committed `value` of a saved scene's field: back to be sent now, or none when a save of
    // the same field runs and the value waits for it, so that the service never sees an older
    // value arrive after a newer one. Only the newest waits.
    [[nodiscard]] std::optional<std::string> field_changed(api::scenes::SceneId const& id, SceneField field, std::string value);
    // The save of the field came back: the value that waited for it, to be sent now.
    [[nodiscard]] std::optional<std::string> field_saved(api::scenes::SceneId const& id, SceneField field);

    // ---- failures ----
    // The last save of a scene that failed, shown in its row until a later save of it succeeds.
    void failed(scenes::SceneKey key, std::string text);
    // A save of the scene came back, or the scene is gone: its failure is no longer shown.
    void clear_failure(scenes::SceneKey const& key);
    [[nodiscard]] std::optional<std::string_view> failure_of(scenes::SceneKey const& key) const;

    // ---- blank scenes ----
    // A blank scene the writer made under `number`, not yet on the service. It goes there with its
    // first written text; while that request runs, later commits change the list only, and what
    // they changed follows once the scene has its id.
    void add_blank(std::uint64_t number) { blanks_.push_back(Blank{number}); }
    // Whether the blank scene `number` is to be sent now: one not on its way already.
    [[nodiscard]] bool send_blank(std::uint64_t number);
    // The blank scene's request failed: it is still the writer's, and its next commit sends it again.
    void blank_failed(std::uint64_t number);
    // The blank scene is on the service.
    void blank_saved(std::uint64_t number);

private:
    friend struct ::workspace::outline::OutlineTestView;

    struct FieldSave {
        api::scenes::SceneId id;
        SceneField field;
        std::optional<std::string> next;
    };
    struct SaveFailure {
        scenes::SceneKey key;
        std::string text;
    };
    struct Blank {
        std::uint64_t number = 0;
        bool sending = false;
    };

    std::map<std::uint64_t, vorn::Task<void>> requests_;
    std::uint64_t next_ = 0;
    std::vector<FieldSave> field_saves_;
    std::vector<SaveFailure> failures_;
    std::vector<Blank> blanks_;
};

}  // namespace workspace::outline::editing
