#pragma once

#include <string>
#include <vector>

#include "testing/service/library.h"

// What the assistant answers one chat turn with, before it is streamed: the reasoning summary and
// tool steps that show how it was reached, the answer's Markdown, its metadata, and what it made.
namespace standin::assistant {

struct ToolStep {
    std::string tool_name;
    std::string status = "succeeded";
};

struct Answer {
    std::string reasoning;
    std::vector<ToolStep> tools;
    std::string text;
    // The answer's metadata without its "ai_operation_id", which the turn adds.
    Json meta = Json::object();
    // Research agents as they end ({"agent_id", "label", "status", "step", "findings",
    // "report_file_id"}); the stream reports each at work first.
    std::vector<Json> agents;
    // Files the answer writes into its chat session ({"id", "path", "content"}).
    std::vector<Json> files;
    // The proposals in the order they were made, each with its kind.
    std::vector<std::pair<IssuedProposal::Kind, Json>> proposals;
    bool refusal = false;
};

}  // namespace standin::assistant
