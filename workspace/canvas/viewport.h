#pragma once

#include <optional>
#include <utility>

#include "runtime/task.h"
#include "workspace/canvas/camera.h"

namespace workspace::canvas {
struct CanvasTestView;
}

// The camera over the stage and the viewport the service keeps of it. The service keeps a camera
// to the thousandth, so a change is saved only when its rounded camera differs from the one saved;
// a camera brought back to the saved one drops the save still waiting.
namespace workspace::canvas {

class Viewport {
public:
    [[nodiscard]] camera::Camera const& camera() const { return camera_; }
    // The camera the service gave: shown, and known to be saved.
    void read(camera::Camera camera);
    // Shows `next`; returns the rounded camera to save, none when the service already has it
    // (and the save waiting, if any, is dropped).
    [[nodiscard]] std::optional<camera::Camera> look(camera::Camera next);
    // The save of the camera `look` asked for, replacing the one waiting.
    void saving(runtime::Task<void> task) { save_ = std::move(task); }
    // The save's answer: the service has `rounded` when it `succeeded`.
    void saved(camera::Camera rounded, bool succeeded);
    [[nodiscard]] bool save_waits() const { return save_.has_value(); }

private:
    friend struct ::workspace::canvas::CanvasTestView;

    camera::Camera camera_;
    // What the service holds, rounded; none before the first read.
    std::optional<camera::Camera> saved_;
    std::optional<runtime::Task<void>> save_;
};

}  // namespace workspace::canvas
