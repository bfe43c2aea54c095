#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "api/json/writer.h"
#include "api/vael/context.h"

// What starts one attempt of a companion turn: the writer's words, where the writer is in the
// application and, when the companion may use them, the writer's open applications.
namespace api::vael {

enum class SubmissionMode : std::uint8_t { guide, demonstrate, act };
enum class SubmissionChannel : std::uint8_t { text, voice };

struct OpenWindow {
    std::optional<std::uint64_t> window_id;
    std::string title;  // may be empty
    std::optional<std::string> file;
    std::optional<std::string> url;
};

struct OpenApp {
    std::string name;
    std::string bundle_id;
    std::int32_t pid = 0;
    bool frontmost = false;
    std::vector<OpenWindow> windows;
};

struct Submission {
    std::string id;  // a fresh UUID per attempt; also the run's id
    std::string conversation_id;
    std::string text;
    SubmissionMode mode = SubmissionMode::guide;
    SubmissionChannel channel = SubmissionChannel::text;
    context::Context context;
    std::uint32_t client_protocol = 12;
    std::vector<OpenApp> computer;  // left out when empty
};

// The submission object of a start frame.
void write(json::Writer& writer, Submission const& submission);

}  // namespace api::vael
