#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/input/external_paths.h"

namespace vorn_linux {

// The paths a drag of the payload carries, in order: relative paths made absolute (another program
// cannot know our working directory) and paths holding a NUL byte left out with a warning, as no
// URI or file name can carry one.
std::vector<std::filesystem::path> dragged_paths(vorn::ExternalDragPayload const& payload);

// The types a drag of files offers other programs, the most faithful first: the list of file URIs,
// then the paths as plain text for programs that take only text.
std::span<std::string_view const> drag_offered_types();

// The drag's files in one of the offered types; none for a type it does not offer.
std::optional<std::string> drag_data(std::span<std::filesystem::path const> paths, std::string_view type);

// The course of a drag this application runs over the XDND protocol, apart from the X connection:
// fed the windows under the pointer, the button's release and the targets' answers, it tells which
// messages go to which window.
//
// A target learns of the drag with an enter, follows it with positions and hears of its end with a
// leave, or with a drop when its last answer accepted the drag. A position goes only once the
// target answered the one before; newer positions wait meanwhile, and only the latest is sent. A
// release while an answer is awaited waits for it (and for the answer to the last position) to
// decide between drop and leave. After a drop the drag ends when the target says it finished; a
// drag released over no target, or refused, ends at once.
class XdndSourceSession {
public:
    static constexpr std::uint32_t our_version = 5;
    static constexpr std::uint32_t oldest_version = 3;

    struct Message {
        enum class Kind : std::uint8_t { Enter, Position, Leave, Drop };
        Kind kind;
        std::uint32_t target;
        // Of an enter: the version both sides speak.
        std::uint32_t version = 0;
        // Of a position: the pointer on the root window.
        std::int16_t x = 0;
        std::int16_t y = 0;
        // Of a position or a drop.
        std::uint32_t time = 0;
        friend bool operator==(Message const&, Message const&) = default;
    };
    using Messages = std::vector<Message>;

    // The pointer moved to (x, y) over `target`, an XDND-aware window speaking `version` (a target
    // of 0, or one of a version older than the protocol's oldest, is no target).
    Messages pointer_moved(std::uint32_t target, std::uint32_t version, std::int16_t x, std::int16_t y,
                           std::uint32_t time);
    // The button that drives the drag was released.
    Messages released(std::uint32_t time);
    // `from` answered the last position; messages of a window that is not the target are ignored.
    Messages status(std::uint32_t from, bool accepted);
    // `from` finished with a drop; ends the drag when it is the target the drop went to.
    void finished(std::uint32_t from);
    // The drag stops without a drop (cancelled, its data lost, a target that never answered).
    Messages abandon();

    bool released() const { return released_; }
    bool ended() const { return ended_; }
    // The target the drop went to, until it finishes.
    bool awaiting_finish() const { return dropped_ && !ended_; }

private:
    Messages decide();
    Message position_message(std::int16_t x, std::int16_t y, std::uint32_t time) const;

    std::uint32_t target_ = 0;
    std::uint32_t version_ = 0;
    bool waiting_ = false;
    bool accepted_ = false;
    struct Position {
        std::int16_t x, y;
        std::uint32_t time;
    };
    std::optional<Position> pending_;
    bool released_ = false;
    std::uint32_t release_time_ = 0;
    bool dropped_ = false;
    bool ended_ = false;
};

}  // namespace vorn_linux
