// Reading the frames of drafting and scene planning.

#include "realtime/tessaline/frame.h"

#include <cmath>

#include "api/json/writer.h"
#include "realtime/frame_reading.h"
#include "util/json.h"
#include "util/utf8.h"

namespace realtime::tessaline {
namespace {

// Any JSON number, whole or not, narrowed to 32 bits keeping its sign; null is none.
struct F32 {
    // Null is a successful read of an empty value, so `"progress": null` ends up like a missing
    // key, while a string such as "0.5" is refused as the wrong type.
    [[nodiscard]] static api::json::Got<std::optional<float>> read(api::json::Node const& node, api::json::Source const&)
    {
        if (node.type == api::json::Node::Type::Null) {
            return std::optional<float>();
        }
        if (node.type != api::json::Node::Type::Number) {
            return std::unexpected(api::json::wrong_type(node, "f32"));
        }
        return std::optional<float>(static_cast<float>(node.number));
    }
    // The value is dereferenced without a check, so this must be called only with a number
    // present.
    static void write(api::json::Writer& writer, std::optional<float> value) { writer.number(static_cast<double>(*value)); }
};

// "warnings" is held whatever it holds; only `Frame::warnings` judges it.
struct AnyValue {
    [[nodiscard]] static api::json::Got<api::json::JsonText> read(api::json::Node const& node, api::json::Source const& source)
    {
        return api::json::Codec<api::json::JsonText>::read(node, source);
    }
    static void write(api::json::Writer& writer, api::json::JsonText const& value) { writer.raw(value.text); }
};

// The frame as it stands on the wire, the progress keys beside the others.
struct WireFrame {
    std::string type;
    std::optional<std::vector<PlannedScene>> scenes;
    std::optional<Pause> pause;
    std::optional<DraftSummary> summary;
    // Three states matter here: true, false and missing. `draft_event` reports a missing value as
    // unconfirmed but a plain false as a failure with the frame's own message, so this must not
    // become a plain bool.
    std::optional<bool> success;
    bool awaiting_user_input = false;
    std::optional<std::string> error;
    // Kept as JSON text, so a list of an unexpected shape spoils only the notices and not the
    // whole frame.
    std::optional<api::json::JsonText> warnings;
    std::optional<std::uint32_t> recovered_pages;
    // From here down the keys are flat on the wire; `read_frame` gathers them into one `Progress`.
    std::optional<std::string> step;
    std::optional<std::string> message;
    std::optional<float> progress;
    std::optional<std::string> workflow_stage;
    std::optional<std::string> stage_status;
    std::optional<std::string> task_type;
};

}  // namespace
}  // namespace realtime::tessaline

namespace util::json {

namespace rt = realtime::tessaline;

// Every field of a planned scene may be missing, and the array form may stop early.
template <>
struct Schema<rt::PlannedScene> {
    using S = rt::PlannedScene;
    static constexpr std::string_view name = "PlannedScene";
    static constexpr auto fields = std::tuple{
        defaulted("id", &S::id),
        defaulted("page_id", &S::page_id),
        defaulted("page_number", &S::page_number),
        defaulted("scene_index", &S::scene_index),
        defaulted("scene_number", &S::scene_number),
        defaulted("sort_order", &S::sort_order),
        defaulted("title", &S::title),
        defaulted("summary", &S::summary),
        defaulted("description", &S::description),
        defaulted("characters", &S::characters),
    };
};
template <>
struct Schema<rt::Editable> {
    static constexpr std::string_view name = "Editable";
    static constexpr auto fields = std::tuple{defaulted("scenes", &rt::Editable::scenes)};
};
template <>
struct Schema<rt::Pause> {
    static constexpr std::string_view name = "Pause";
    static constexpr auto fields =
        std::tuple{defaulted("message", &rt::Pause::message), defaulted("editable", &rt::Pause::editable)};
};
template <>
struct Schema<rt::DraftSummary> {
    static constexpr std::string_view name = "DraftSummary";
    static constexpr auto fields = std::tuple{defaulted("successful_pages", &rt::DraftSummary::successful_pages),
                                              defaulted("total_word_count", &rt::DraftSummary::total_word_count)};
};
template <>
struct Schema<rt::WireFrame> {
    using F = rt::WireFrame;
    static constexpr std::string_view name = "Frame";
    // Only "type" is required, since one schema covers progress, review and final frames, which
    // fill different keys. The defaulted flag reads as false when its key is missing.
    static constexpr auto fields = std::tuple{
        required("type", &F::type),
        optional("scenes", &F::scenes),
        optional("pause", &F::pause),
        optional("summary", &F::summary),
        optional("success", &F::success),
        defaulted("awaiting_user_input", &F::awaiting_user_input),
        optional("error", &F::error),
        defaulted<rt::AnyValue>("warnings", &F::warnings),
        optional("recovered_pages", &F::recovered_pages),
        optional("step", &F::step),
        optional("message", &F::message),
        optional<rt::F32>("progress", &F::progress),
        optional("workflow_stage", &F::workflow_stage),
        optional("stage_status", &F::stage_status),
        optional("task_type", &F::task_type),
    };
};

}  // namespace util::json

namespace realtime::tessaline {
namespace {

constexpr frame_reading::Reporter reporter{"realtime::tessaline", "a TessaLINE event could not be read: "};

bool is_blank(std::string_view text) { return util::utf8::trim_white_space(text).empty(); }

// A missing pause, a pause without an editable part and an empty scene list all give an empty
// vector, so callers need to test only for emptiness.
std::vector<PlannedScene> editable_scenes(Frame const& frame)
{
    if (frame.pause && frame.pause->editable) {
        return frame.pause->editable->scenes;
    }
    return {};
}

// The step is optional, and a missing one compares unequal to the text, so it needs no check of
// its own.
bool is_review_step(Frame const& frame) { return frame.progress.step == "scene_editing_required"; }

}  // namespace

// Reads the text in two passes: first the envelope for the type, then the whole frame. The result
// is still neutral between the two features; `draft_event` or `scene_event` gives it its meaning.
std::expected<Frame, RealtimeError> read_frame(std::string_view text)
{
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(reporter.unreadable(envelope.error().message));
    }
    // A service error leaves before the full read, so it never has to fit the shape of
    // `WireFrame`.
    if (envelope->type == "error") {
        return std::unexpected(reporter.service_error(text));
    }
    auto wire = frame_reading::read_whole<WireFrame>(text, reporter);
    if (!wire) {
        return std::unexpected(std::move(wire.error()));
    }
    // `Progress` is filled by position and several of its members are texts, so swapping two of
    // them would still compile and silently mix up their meaning.
    return Frame{
        .type = std::move(wire->type),
        .scenes = std::move(wire->scenes),
        .pause = std::move(wire->pause),
        .summary = std::move(wire->summary),
        .success = wire->success,
        .awaiting_user_input = wire->awaiting_user_input,
        .error = std::move(wire->error),
        .warnings_json = std::move(wire->warnings),
        .recovered_pages = wire->recovered_pages,
        .progress = Progress{std::move(wire->step), std::move(wire->message), wire->progress,
                             std::move(wire->workflow_stage), std::move(wire->stage_status),
                             std::move(wire->task_type)},
    };
}

// The list is taken whole or not at all: `["a", "b"]` gives two notices, but `["a", 3]` gives the
// single unreadable notice and drops "a". A missing key, null and an empty array all give no
// notices.
std::vector<std::string> Frame::warnings() const
{
    if (!warnings_json) {
        return {};
    }
    auto document = util::json::parse(warnings_json->text);
    if (!document) {
        return {std::string(unreadable_notices)};
    }
    auto const& value = document->root();
    if (value.type == util::json::Value::Type::Null) {
        return {};
    }
    if (value.type != util::json::Value::Type::Array) {
        return {std::string(unreadable_notices)};
    }
    std::vector<std::string> notices;
    for (auto const& item : value.items) {
        // A text of nothing but white space counts as unreadable, like an item that is no string.
        if (item.type != util::json::Value::Type::String || is_blank(item.text)) {
            return {std::string(unreadable_notices)};
        }
        // The trimming above is only for the test; the notice keeps its text as sent.
        notices.emplace_back(item.text);
    }
    return notices;
}

// Sorts a drafting frame into progress, a review pause, the finished result or `Other`. A review
// can come in two ways: as a progress frame with the review step, or as a final result that awaits
// the user.
DraftEvent draft_event(Frame frame)
{
    if (frame.type == "progress") {
        if (is_review_step(frame)) {
            auto message = frame.progress.message.value_or(std::string(review_default_message));
            // On this path the scenes come from the frame's own list, not from the pause, and the
            // notices stay empty.
            return DraftReview{std::move(frame.scenes).value_or(std::vector<PlannedScene>{}), std::move(message), {}};
        }
        return std::move(frame.progress);
    }
    if (frame.type != "final_result") {
        return Other{};
    }
    auto scenes = editable_scenes(frame);
    // All three conditions are needed. A non-empty list also proves that `frame.pause` is set,
    // which the next line relies on. A pause with nothing to edit falls through and ends as a
    // finished draft that did not succeed.
    if (frame.awaiting_user_input && frame.success == true && !scenes.empty()) {
        auto message = frame.pause->message.value_or(std::string(review_default_message));
        return DraftReview{std::move(scenes), std::move(message), frame.warnings()};
    }
    DraftFinished finished;
    finished.succeeded = frame.success == true && !frame.awaiting_user_input;
    // A missing `success` or a pause that got this far gives the unconfirmed message. With
    // `success` false and no pause, the frame's own message is used, which may be absent.
    if (!frame.success || frame.awaiting_user_input) {
        finished.message = std::string(unconfirmed_message);
    } else {
        finished.message = frame.progress.message;
    }
    finished.error = std::move(frame.error);
    finished.warnings = frame.warnings();
    finished.summary = std::move(frame.summary);
    finished.recovered_pages = frame.recovered_pages.value_or(0);
    return finished;
}

// The scene-planning counterpart of `draft_event`. A final result that awaits the user stays a
// `SceneResult` with its flag set here and does not become a review.
SceneEvent scene_event(Frame frame)
{
    // The review request may be the frame's type or the step of a progress frame; both give the
    // same event. Its message stays absent when the frame has none, without a default text.
    if (frame.type == "scene_editing_required" || (frame.type == "progress" && is_review_step(frame))) {
        return SceneReview{std::move(frame.scenes).value_or(std::vector<PlannedScene>{}), std::move(frame.progress.message)};
    }
    if (frame.type == "progress") {
        return std::move(frame.progress);
    }
    if (frame.type != "final_result") {
        return Other{};
    }
    SceneResult result;
    result.awaiting_user_input = frame.awaiting_user_input;
    // The flag picks the source of the scenes. While awaiting the user they come from the pause,
    // and success needs at least one: `success` true with an empty list gives `succeeded` false.
    // Otherwise the frame's own list is used, and an empty one does not prevent success.
    if (frame.awaiting_user_input) {
        result.scenes = editable_scenes(frame);
        result.succeeded = frame.success == true && !result.scenes.empty();
    } else {
        result.scenes = std::move(frame.scenes).value_or(std::vector<PlannedScene>{});
        result.succeeded = frame.success == true;
    }
    // Only the pause supplies the message here; the frame's own "message" key, held in `progress`,
    // is not carried into the result.
    if (frame.pause) {
        result.message = frame.pause->message;
    }
    result.error = std::move(frame.error);
    result.warnings = frame.warnings();
    return result;
}

}  // namespace realtime::tessaline
