#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "realtime/operation/decoded.h"
#include "realtime/tessaline/frame.h"

namespace realtime::tessaline {

// The id of a scene-planning operation, kept by the page outline so that it can follow the plan
// again after a restart. Only `parse` makes one.
class SceneSession {
public:
    // The text when it is a scene-planning operation id: 20 to 128 bytes, "intelligent_scenes_"
    // and at least one more character, only ASCII letters, digits, "-" and "_".
    static std::optional<SceneSession> parse(std::string_view text);

    std::string const& text() const { return text_; }

private:
    explicit SceneSession(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// The handle of one scene-planning operation; dropping it unfinished cancels the plan.
class SceneRun {
public:
    explicit SceneRun(operation::Operation operation) : operation_(std::move(operation)) {}

    operation::Operation const& operation() const { return operation_; }

    // The next planning event, the service's or the channel's failure, or the unreadable-frame
    // error (the run then goes on); none once the operation has ended.
    runtime::Task<operation::Item<SceneEvent>> next();

private:
    operation::Operation operation_;
};

}  // namespace realtime::tessaline
