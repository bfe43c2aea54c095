// The next frame of a scene-planning run.

#include "realtime/tessaline/scene_run.h"

namespace realtime::tessaline {

runtime::Task<operation::Item<SceneEvent>> SceneRun::next()
{
    return operation::next_decoded<SceneEvent>(operation_, [](std::string_view text) -> std::expected<SceneEvent, RealtimeError> {
        auto frame = read_frame(text);
        // Unreadable frames and the service's error frames both leave here as errors, so
        // `scene_event` is given only frames that were read as something else.
        if (!frame) {
            return std::unexpected(std::move(frame.error()));
        }
        return scene_event(std::move(*frame));
    });
}

}  // namespace realtime::tessaline
