#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/ids.h"
#include "api/json/writer.h"

// The requests of rewrite and of Vevuz Uvorad (continuation at the caret), in the order their
// fields go on the wire.
namespace realtime::text_generation {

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

struct VevuzUvoradRequest {
    std::string intent;
    std::string length_preset;
    std::string text;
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

void write_fields(api::json::Writer& writer, RewriteRequest const& request);
void write_fields(api::json::Writer& writer, VevuzUvoradFrame const& frame);

}  // namespace realtime::text_generation
