/*
 * Turns a Submission into one JSON object, putting keys out one by one in a fixed order. The
 * public function writes the required values, passes the context to write_record, then nests each
 * open application, and inside it each window, through the helpers. Each function closes what it
 * opens, so the writer is left after one complete value.
 */
#include "api/vael/submission.h"

#include <array>
#include <string_view>

namespace api::vael {

namespace {

// Indexed by the enumerator's value: act is 2 and gives "act". A mode added to SubmissionMode
// needs its name at the same place here.
constexpr std::array<std::string_view, 3> mode_names{"guide", "demonstrate", "act"};
constexpr std::array<std::string_view, 2> channel_names{"text", "voice"};

void write_window(json::Writer& writer, OpenWindow const& window)
{
    writer.begin_object();
    // Presence decides, not the value: a window_id of 0 is still written.
    if (window.window_id) {
        writer.key("window_id").number(*window.window_id);
    }
    if (!window.title.empty()) {
        writer.key("title").string(window.title);
    }
    if (window.file) {
        writer.key("file").string(*window.file);
    }
    if (window.url) {
        writer.key("url").string(*window.url);
    }
    writer.end_object();
}

void write_app(json::Writer& writer, OpenApp const& app)
{
    writer.begin_object();
    writer.key("name").string(app.name);
    writer.key("bundle_id").string(app.bundle_id);
    writer.key("pid").number(app.pid);
    if (app.frontmost) {
        writer.key("frontmost").boolean(true);
    }
    if (!app.windows.empty()) {
        writer.key("windows").begin_array();
        for (auto const& window : app.windows) {
            write_window(writer, window);
        }
        writer.end_array();
    }
    writer.end_object();
}

}  // namespace

void write(json::Writer& writer, Submission const& submission)
{
    writer.begin_object();
    writer.key("id").string(submission.id);
    writer.key("conversation_id").string(submission.conversation_id);
    writer.key("text").string(submission.text);
    writer.key("mode").string(mode_names[static_cast<std::size_t>(submission.mode)]);
    writer.key("channel").string(channel_names[static_cast<std::size_t>(submission.channel)]);
    // write_record supplies this key's value, so nothing may be written in between.
    writer.key("context");
    json::write_record(writer, submission.context);
    writer.key("client_protocol").number(submission.client_protocol);
    if (!submission.computer.empty()) {
        writer.key("computer").begin_array();
        for (auto const& app : submission.computer) {
            write_app(writer, app);
        }
        writer.end_array();
    }
    writer.end_object();
}

}  // namespace api::vael
