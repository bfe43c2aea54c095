/*
 * Holds the request records for rewriting and continuing text, with a schema for each that lists
 * its wire keys. The structs carry the defaults, and the schemas say which keys may be left out
 * and which nested records are spread into their parent. `write_fields` writes the same keys in
 * the same order, so the two descriptions have to change together.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/ids.h"
#include "util/json_record.h"

// The requests of rewrite and of Vevuz Uvorad (continuation at the caret), in the order their
// fields go on the wire.
namespace realtime::text_generation {

// Asks for one version, starting at number 1, unless told otherwise. `target_value` and `model`
// are left out only when unset: set to an empty string they are still written, whereas empty
// `custom_instructions` are not.
struct RewriteRequest {
    std::string text;
    std::string operation_type;
    std::optional<std::string> target_value;
    std::uint32_t num_versions = 1;
    std::uint32_t start_version = 1;
    std::vector<std::string> avoid_texts;
    std::string custom_instructions;  // left out when empty
    std::optional<std::string> model;
    api::projects::ProjectId project_id;
    api::pages::PageId page_id;
};

// An earlier suggestion being revised: its three keys go out together or not at all.
struct CaretRevision {
    std::string revision_command;
    std::string previous_suggestion;
    std::uint32_t revision_count = 0;
};

// The part of a continuation that the caller fills in. The number of versions and the enhanced
// mode are kept in `VevuzUvoradFrame`, which wraps it for sending.
struct VevuzUvoradRequest {
    std::string intent;
    std::string length_preset;
    std::string text;
    // Starts as the word null and not as an empty string, because it is written unquoted and must
    // be valid JSON by itself.
    std::string cursor_context = "null";  // any JSON value, as the caret analysis wrote it
    std::optional<CaretRevision> revision;
    api::projects::ProjectId project_id;
    std::uint32_t page_number = 0;
    api::pages::PageId page_id;
    std::optional<std::string> model;
    std::string base_style;
    std::string custom_instructions;  // left out when empty
};

// What `Realtime::caret_assist` sends: one continuation, never the enhanced mode.
struct VevuzUvoradFrame {
    VevuzUvoradRequest request;
    std::uint32_t num_versions = 1;
    bool enhanced_mode = false;
};

}  // namespace realtime::text_generation

namespace util::json {

// `optional` goes with fields that may be unset, `sparse` with a plain string whose empty value
// means the key is absent.
template <>
struct Schema<realtime::text_generation::RewriteRequest> {
    using R = realtime::text_generation::RewriteRequest;
    static constexpr std::string_view name = "RewriteRequest";
    static constexpr auto fields = std::tuple{
        required("text", &R::text),
        required("operation_type", &R::operation_type),
        optional("target_value", &R::target_value),
        required("num_versions", &R::num_versions),
        required("start_version", &R::start_version),
        required("avoid_texts", &R::avoid_texts),
        sparse("custom_instructions", &R::custom_instructions),
        optional("model", &R::model),
        required("project_id", &R::project_id),
        required("page_id", &R::page_id),
    };
};

// All three keys are required here; what makes them optional as a group is the `std::optional`
// around the record in the request.
template <>
struct Schema<realtime::text_generation::CaretRevision> {
    using R = realtime::text_generation::CaretRevision;
    static constexpr std::string_view name = "CaretRevision";
    static constexpr auto fields = std::tuple{required("revision_command", &R::revision_command),
                                              required("previous_suggestion", &R::previous_suggestion),
                                              required("revision_count", &R::revision_count)};
};

// `RawJson` marks the context as JSON already written, not a string to be quoted. The revision is
// flattened, so its keys stand between `cursor_context` and `project_id` at the same level, with
// no "revision" key around them.
template <>
struct Schema<realtime::text_generation::VevuzUvoradRequest> {
    using R = realtime::text_generation::VevuzUvoradRequest;
    static constexpr std::string_view name = "VevuzUvoradRequest";
    static constexpr auto fields = std::tuple{
        required("intent", &R::intent),
        required("length_preset", &R::length_preset),
        required("text", &R::text),
        required<RawJson>("cursor_context", &R::cursor_context),
        flattened(&R::revision),
        required("project_id", &R::project_id),
        required("page_number", &R::page_number),
        required("page_id", &R::page_id),
        optional("model", &R::model),
        required("base_style", &R::base_style),
        sparse("custom_instructions", &R::custom_instructions),
    };
};

// Flattening the request puts its keys first and `num_versions` and `enhanced_mode` after them,
// all in one object.
template <>
struct Schema<realtime::text_generation::VevuzUvoradFrame> {
    using R = realtime::text_generation::VevuzUvoradFrame;
    static constexpr std::string_view name = "VevuzUvoradFrame";
    static constexpr auto fields = std::tuple{flattened(&R::request), required("num_versions", &R::num_versions),
                                              required("enhanced_mode", &R::enhanced_mode)};
};

}  // namespace util::json
