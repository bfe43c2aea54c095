#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "util/json_record.h"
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

}  // namespace api::vael

// The submission object of a start frame, and the open applications in it: what a window or an
// application does not have is left out.
namespace util::json {

template <>
struct Names<api::vael::SubmissionMode> {
    static constexpr std::array<std::string_view, 3> list{"guide", "demonstrate", "act"};
};
template <>
struct Names<api::vael::SubmissionChannel> {
    static constexpr std::array<std::string_view, 2> list{"text", "voice"};
};

template <>
struct Schema<api::vael::OpenWindow> {
    using R = api::vael::OpenWindow;
    static constexpr std::string_view name = "OpenWindow";
    static constexpr auto fields = std::tuple{optional("window_id", &R::window_id), sparse("title", &R::title),
                                              optional("file", &R::file), optional("url", &R::url)};
};

template <>
struct Schema<api::vael::OpenApp> {
    using R = api::vael::OpenApp;
    static constexpr std::string_view name = "OpenApp";
    static constexpr auto fields = std::tuple{required("name", &R::name), required("bundle_id", &R::bundle_id),
                                              required("pid", &R::pid), sparse("frontmost", &R::frontmost),
                                              defaulted("windows", &R::windows)};
};

template <>
struct Schema<api::vael::Submission> {
    using R = api::vael::Submission;
    static constexpr std::string_view name = "Submission";
    static constexpr auto fields = std::tuple{
        required("id", &R::id),
        required("conversation_id", &R::conversation_id),
        required("text", &R::text),
        required("mode", &R::mode),
        required("channel", &R::channel),
        required("context", &R::context),
        required("client_protocol", &R::client_protocol),
        defaulted("computer", &R::computer),
    };
};

}  // namespace util::json
