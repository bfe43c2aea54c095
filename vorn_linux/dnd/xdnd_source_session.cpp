// One XDND drag's session from its source: its paths, positions and the target's answers.

#include "vorn_linux/dnd/xdnd_source_session.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "util/log.h"
#include "vorn/clipboard/uri_list.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {
namespace {

constexpr std::string_view uri_list_type = "text/uri-list";
// The order matters: XdndSource interns these names in sequence, finds a requested type by its
// index, and puts the first three in the enter message.
constexpr std::array<std::string_view, 4> offered_types = {uri_list_type, "text/plain;charset=utf-8", "UTF8_STRING",
                                                           "text/plain"};

}  // namespace

std::vector<std::filesystem::path> dragged_paths(vorn::ExternalDragPayload const& payload)
{
    std::vector<std::filesystem::path> paths;
    for (auto const& entry : payload.entries) {
        if (entry.path.native().find('\0') != std::string::npos) {
            util::log::warn(log_targets::window, "start_external_drag skipped path containing an interior nul byte");
            continue;
        }
        if (entry.path.empty()) {
            continue;
        }
        std::error_code error;
        auto absolute = std::filesystem::absolute(entry.path, error);
        // If the path cannot be made absolute, it goes as it was given instead of being dropped.
        paths.push_back(error ? entry.path : std::move(absolute));
    }
    return paths;
}

std::span<std::string_view const> drag_offered_types() { return offered_types; }

// A type outside the offered list gives nullopt, while an offered text type with no paths gives an
// empty string.
std::optional<std::string> drag_data(std::span<std::filesystem::path const> paths, std::string_view type)
{
    if (type == uri_list_type) {
        return vorn::encode_uri_list({paths.begin(), paths.end()});
    }
    if (std::find(offered_types.begin(), offered_types.end(), type) == offered_types.end()) {
        return std::nullopt;
    }
    std::string text;
    for (auto const& path : paths) {
        if (!text.empty()) {
            text += '\n';
        }
        text += path.native();
    }
    return text;
}

// ---- the course of a drag -------------------------------------------------------------------

XdndSourceSession::Message XdndSourceSession::position_message(std::int16_t x, std::int16_t y,
                                                               std::uint32_t time) const
{
    return {.kind = Message::Kind::Position, .target = target_, .x = x, .y = y, .time = time};
}

XdndSourceSession::Messages XdndSourceSession::pointer_moved(std::uint32_t target, std::uint32_t version,
                                                             std::int16_t x, std::int16_t y, std::uint32_t time)
{
    Messages messages;
    if (released_ || ended_) {
        return messages;
    }
    // Treating too old a window as no target lets the code below send the leave for the previous
    // window as usual.
    if (version < oldest_version) {
        target = 0;
    }
    if (target != target_) {
        if (target_ != 0) {
            messages.push_back({.kind = Message::Kind::Leave, .target = target_});
        }
        target_ = target;
        version_ = std::min(version, our_version);
        // The old window's state must go: status() ignores answers from any window but the current
        // one, so a wait carried over would hold back the new window's positions with nothing to
        // end it.
        waiting_ = false;
        accepted_ = false;
        pending_.reset();
        if (target_ != 0) {
            messages.push_back({.kind = Message::Kind::Enter, .target = target_, .version = version_});
        }
    }
    if (target_ == 0) {
        return messages;
    }
    // At most one position is unanswered at a time; a newer one replaces the one queued, so a slow
    // target skips the points in between.
    if (waiting_) {
        pending_ = Position{x, y, time};
    } else {
        messages.push_back(position_message(x, y, time));
        waiting_ = true;
    }
    return messages;
}

XdndSourceSession::Messages XdndSourceSession::released(std::uint32_t time)
{
    if (released_ || ended_) {
        return {};
    }
    // Set before the wait is checked, so that status() knows to decide once the last answer is in.
    released_ = true;
    release_time_ = time;
    if (waiting_) {
        return {};  // decided when the answer comes
    }
    return decide();
}

XdndSourceSession::Messages XdndSourceSession::status(std::uint32_t from, bool accepted)
{
    // An answer counts only while a position sent to this same window is outstanding, so a late
    // answer from a window already left, or a second one to the same position, changes nothing.
    if (ended_ || dropped_ || target_ == 0 || from != target_ || !waiting_) {
        return {};
    }
    waiting_ = false;
    accepted_ = accepted;
    if (pending_) {
        // The queued position goes out even after the release, so the drop is decided by the
        // answer for the last point the pointer reached.
        auto const next = *std::exchange(pending_, std::nullopt);
        waiting_ = true;
        return {position_message(next.x, next.y, next.time)};
    }
    if (released_) {
        return decide();
    }
    return {};
}

// Called only once the button is released and no answer is outstanding, so accepted_ holds the
// target's latest word.
XdndSourceSession::Messages XdndSourceSession::decide()
{
    if (target_ == 0) {
        ended_ = true;
        return {};
    }
    if (accepted_) {
        // A drop does not end the session: it stays open until finished() comes from the target or
        // abandon() gives up the wait.
        dropped_ = true;
        return {{.kind = Message::Kind::Drop, .target = target_, .time = release_time_}};
    }
    ended_ = true;
    return {{.kind = Message::Kind::Leave, .target = target_}};
}

void XdndSourceSession::finished(std::uint32_t from)
{
    if (dropped_ && from == target_) {
        ended_ = true;
    }
}

XdndSourceSession::Messages XdndSourceSession::abandon()
{
    if (ended_) {
        return {};
    }
    // Set before the checks below, so the session ends whether or not a leave is due, and later
    // calls return no messages.
    ended_ = true;
    released_ = true;
    // After a drop the target has the drag; it only failed to say it finished.
    if (target_ == 0 || dropped_) {
        return {};
    }
    return {{.kind = Message::Kind::Leave, .target = target_}};
}

}  // namespace vorn_linux
