// An XDND drag's session from its source.

#include "vorn_linux/dnd/xdnd_source_session.h"

#include <gtest/gtest.h>

namespace vorn_linux {
namespace {

using Kind = XdndSourceSession::Message::Kind;
using Message = XdndSourceSession::Message;

// These builders set only the fields their kind of message carries and leave the rest at their
// defaults, so each comparison below also checks that the session fills in nothing extra.
Message enter(std::uint32_t target, std::uint32_t version = 5)
{
    return {.kind = Kind::Enter, .target = target, .version = version};
}
Message position(std::uint32_t target, std::int16_t x, std::int16_t y, std::uint32_t time)
{
    return {.kind = Kind::Position, .target = target, .x = x, .y = y, .time = time};
}
Message leave(std::uint32_t target) { return {.kind = Kind::Leave, .target = target}; }
Message drop(std::uint32_t target, std::uint32_t time) { return {.kind = Kind::Drop, .target = target, .time = time}; }

TEST(XdndSourceSession, AnAcceptedDragEntersFollowsTheAnswersDropsAndEndsWhenTheTargetFinishes)
{
    XdndSourceSession session;
    // Nothing is awaited yet, so the first move enters the window and sends its position at once.
    // That position then holds back the moves at 101 and 102.
    EXPECT_EQ(session.pointer_moved(7, 5, 10, 20, 100), (XdndSourceSession::Messages{enter(7), position(7, 10, 20, 100)}));
    // Until the target answers, newer positions wait and only the latest goes.
    EXPECT_TRUE(session.pointer_moved(7, 5, 11, 21, 101).empty());
    EXPECT_TRUE(session.pointer_moved(7, 5, 12, 22, 102).empty());
    // The answer lets out the position of 102; the one of 101 was overwritten. Sending it starts a
    // new wait, which the next status ends with nothing left to send.
    EXPECT_EQ(session.status(7, true), (XdndSourceSession::Messages{position(7, 12, 22, 102)}));
    EXPECT_TRUE(session.status(7, true).empty());
    // No answer is outstanding and the last one accepted, so the release is decided on the spot.
    EXPECT_EQ(session.released(110), (XdndSourceSession::Messages{drop(7, 110)}));
    EXPECT_TRUE(session.awaiting_finish());
    EXPECT_FALSE(session.ended());
    session.finished(9);  // not the target
    EXPECT_FALSE(session.ended());
    session.finished(7);
    EXPECT_TRUE(session.ended());
}

TEST(XdndSourceSession, ReleasesEndInALeaveWhenTheTargetRefusesOrNoTargetIsThere)
{
    {
        XdndSourceSession refused;
        refused.pointer_moved(7, 5, 1, 1, 1);
        refused.status(7, false);
        EXPECT_EQ(refused.released(2), (XdndSourceSession::Messages{leave(7)}));
        EXPECT_TRUE(refused.ended());
    }
    {
        XdndSourceSession nowhere;
        // Target 0 means no window takes drops here, so there is nobody to send a leave to and the
        // release ends the session silently.
        EXPECT_TRUE(nowhere.pointer_moved(0, 0, 1, 1, 1).empty());
        EXPECT_TRUE(nowhere.released(2).empty());
        EXPECT_TRUE(nowhere.ended());
    }
}

TEST(XdndSourceSession, AReleaseWhileAnAnswerIsAwaitedWaitsForItAndForTheLastPosition)
{
    XdndSourceSession session;
    session.pointer_moved(7, 5, 1, 1, 1);
    session.pointer_moved(7, 5, 2, 2, 2);
    // At this point position 1,1 is unanswered and 2,2 is queued behind it, so the release can
    // only be noted.
    EXPECT_TRUE(session.released(3).empty());
    EXPECT_FALSE(session.ended());
    // Moves after the release change nothing.
    EXPECT_TRUE(session.pointer_moved(8, 5, 9, 9, 4).empty());
    // This acceptance answers 1,1 and does not drop yet: the queued 2,2 goes out first, and the
    // answer to it decides.
    EXPECT_EQ(session.status(7, true), (XdndSourceSession::Messages{position(7, 2, 2, 2)}));
    EXPECT_EQ(session.status(7, false), (XdndSourceSession::Messages{leave(7)}));
    EXPECT_TRUE(session.ended());
}

TEST(XdndSourceSession, MovingBetweenWindowsLeavesOneAndEntersTheNextAtTheVersionBothSpeak)
{
    XdndSourceSession session;
    session.pointer_moved(7, 5, 1, 1, 1);
    session.status(7, true);
    // A newer target speaks ours; one older than the protocol's oldest is no target at all.
    EXPECT_EQ(session.pointer_moved(8, 6, 2, 2, 2),
              (XdndSourceSession::Messages{leave(7), enter(8, 5), position(8, 2, 2, 2)}));
    // Window 8 never answered its position. Changing targets drops that wait, so the position for
    // 9 goes out at once, and the enter carries the lower version, 4.
    EXPECT_EQ(session.pointer_moved(9, 4, 3, 3, 3), (XdndSourceSession::Messages{leave(8), enter(9, 4), position(9, 3, 3, 3)}));
    // Version 2 turns the target into 0, which gives a leave for 9 but no enter.
    EXPECT_EQ(session.pointer_moved(10, 2, 4, 4, 4), (XdndSourceSession::Messages{leave(9)}));
    // An answer of the window just left, arriving late, is not the new target's.
    EXPECT_TRUE(session.status(9, true).empty());
    // The acceptance of one window is not carried to the next.
    session.pointer_moved(7, 5, 5, 5, 5);
    // Empty because position 5,5 is unanswered; the refusal that follows turns the release into a
    // leave.
    EXPECT_EQ(session.released(6), XdndSourceSession::Messages{});
    EXPECT_EQ(session.status(7, false), (XdndSourceSession::Messages{leave(7)}));
}

TEST(XdndSourceSession, AnAbandonedDragLeavesItsTargetUnlessItWasDroppedThere)
{
    XdndSourceSession moving;
    moving.pointer_moved(7, 5, 1, 1, 1);
    EXPECT_EQ(moving.abandon(), (XdndSourceSession::Messages{leave(7)}));
    EXPECT_TRUE(moving.ended());
    // A second abandon sends nothing, so the target cannot get two leaves.
    EXPECT_TRUE(moving.abandon().empty());

    XdndSourceSession dropped;
    dropped.pointer_moved(7, 5, 1, 1, 1);
    dropped.status(7, true);
    dropped.released(2);
    EXPECT_TRUE(dropped.abandon().empty());
    EXPECT_TRUE(dropped.ended());
}

TEST(XdndDragData, TheFilesGoAsFileUrisAndAsTextAndOnlyInTheOfferedTypes)
{
    std::vector<std::filesystem::path> const paths{"/home/ana/chapter 1.md", "/home/ana/notes"};
    // Each URI ends in CRLF, the last one too, and the space is escaped; the text forms keep the
    // raw path and put a newline only between entries.
    EXPECT_EQ(drag_data(paths, "text/uri-list"), "file:///home/ana/chapter%201.md\r\nfile:///home/ana/notes\r\n");
    for (auto type : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        EXPECT_EQ(drag_data(paths, type), "/home/ana/chapter 1.md\n/home/ana/notes") << type;
    }
    EXPECT_EQ(drag_data(paths, "image/png"), std::nullopt);
    EXPECT_EQ(drag_offered_types().front(), "text/uri-list");
}

TEST(XdndDragData, PathsWithANulByteAreLeftOutAndRelativeOnesMadeAbsolute)
{
    vorn::ExternalDragPayload payload;
    payload.entries.push_back({"/a/b", true});
    // The explicit length of 6 keeps the NUL and the d after it; built from the bare literal, the
    // string would stop at /a/c and the entry would be kept.
    payload.entries.push_back({std::filesystem::path(std::string("/a/c\0d", 6)), false});
    payload.entries.push_back({"draft.md", false});
    auto const paths = dragged_paths(payload);
    // Asserted rather than expected, because the lines below index both elements.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/a/b");
    EXPECT_EQ(paths[1], std::filesystem::current_path() / "draft.md");
}

}  // namespace
}  // namespace vorn_linux
