#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "util/json_record.h"

// The closed value lists of the companion's runs. In memory a value is its place in its list, which
// is what ranks and final states are judged by.
namespace api::vael::run {

enum class RunState : std::uint8_t {
    queued, running, waiting_action, waiting_user, cancel_requested, succeeded, failed, cancelled,
};
enum class ActionState : std::uint8_t { proposed, authorized, executing, unknown, succeeded, failed, cancelled };
enum class Executor : std::uint8_t { application, client };
enum class Role : std::uint8_t { user, assistant, tool };
enum class Outcome : std::uint8_t { succeeded, failed, cancelled, unknown };
enum class Stage : std::uint8_t { observed, generated, shown, applied, saved, provenance_acknowledged, none };
enum class ActivityKind : std::uint8_t {
    reasoning, reading_page, reading_project, searching_project, reading_settings, searching_web, reading_web,
};
enum class ArtifactKind : std::uint8_t { research, outline, draft };
// What an action renamed; also the kind of item a walkthrough concerns.
enum class Renamed : std::uint8_t { project, page };

// Succeeded, failed and cancelled: the run has ended.
constexpr bool is_final(RunState state) { return state > RunState::cancel_requested; }

// Succeeded, failed and cancelled: the action will not be taken up again.
constexpr bool is_finished(ActionState state) { return state > ActionState::unknown; }

// The rank by which a later copy of an action replaces an earlier one: the finished states share
// the highest.
constexpr int rank(ActionState state) { return is_finished(state) ? 4 : static_cast<int>(state); }

}  // namespace api::vael::run

namespace util::json {

namespace vr = api::vael::run;

template <>
struct Names<vr::RunState> {
    static constexpr std::array<std::string_view, 8> list{"queued", "running", "waiting_action", "waiting_user",
                                                          "cancel_requested", "succeeded", "failed", "cancelled"};
};
template <>
struct Names<vr::ActionState> {
    static constexpr std::array<std::string_view, 7> list{"proposed", "authorized", "executing", "unknown",
                                                          "succeeded", "failed", "cancelled"};
};
template <>
struct Names<vr::Executor> {
    static constexpr std::array<std::string_view, 2> list{"application", "client"};
};
template <>
struct Names<vr::Role> {
    static constexpr std::array<std::string_view, 3> list{"user", "assistant", "tool"};
};
template <>
struct Names<vr::Outcome> {
    static constexpr std::array<std::string_view, 4> list{"succeeded", "failed", "cancelled", "unknown"};
};
template <>
struct Names<vr::Stage> {
    static constexpr std::array<std::string_view, 7> list{"observed", "generated", "shown", "applied",
                                                          "saved", "provenance_acknowledged", "none"};
};
template <>
struct Names<vr::ActivityKind> {
    static constexpr std::array<std::string_view, 7> list{"reasoning", "reading_page", "reading_project",
                                                          "searching_project", "reading_settings", "searching_web",
                                                          "reading_web"};
};
template <>
struct Names<vr::ArtifactKind> {
    static constexpr std::array<std::string_view, 3> list{"research", "outline", "draft"};
};
template <>
struct Names<vr::Renamed> {
    static constexpr std::array<std::string_view, 2> list{"project", "page"};
};

}  // namespace util::json
