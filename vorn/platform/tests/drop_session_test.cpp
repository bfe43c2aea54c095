// Drop sessions and file drag activity.

#include <gtest/gtest.h>

#include "vorn/geometry/tests/test_geometry.h"
#include "vorn/platform/drop_session.h"

namespace vorn {
namespace {

using DropKind = FileDropEvent::Kind;
using testing::at;

TEST(DropSession, FilesEnterOnceMoveDropAndExit)
{
    DropSession session;
    session.begin(ExternalPaths{{"/a", "/b"}});
    // The first position after begin() is what turns a session with files into Entered, and that
    // event carries the paths; later positions give Updated.
    auto entered = session.position(at(1, 2));
    EXPECT_EQ(entered.kind, DropKind::Entered);
    EXPECT_EQ(entered.paths.paths, (std::vector<std::filesystem::path>{"/a", "/b"}));
    // The first argument decides whether there is an operation at all, and the second turns Copy
    // into Move.
    EXPECT_EQ(session.answer(true, false), DragOperation::Copy);
    EXPECT_EQ(session.answer(true, true), DragOperation::Move);  // back over the window it left
    EXPECT_EQ(session.answer(false, false), DragOperation::None);
    EXPECT_EQ(session.position(at(3, 4)).kind, DropKind::Updated);
    // drop() takes no position, so Dropped reports the last one given, (3, 4). It comes paired
    // with an Exited and ends the session.
    auto [dropped, exited] = session.drop();
    EXPECT_EQ(dropped.kind, DropKind::Dropped);
    EXPECT_EQ(dropped.position, at(3, 4));
    EXPECT_EQ(exited.kind, DropKind::Exited);
    EXPECT_FALSE(session.active());

    // Left before any position: nothing had entered, so nothing exits.
    session.begin(ExternalPaths{{"/a"}});
    EXPECT_EQ(session.leave(), std::nullopt);
    session.begin(ExternalPaths{{"/a"}});
    // This position makes the files enter, so the leave() below has an Exited to return, unlike
    // the one before it.
    session.position(at(0, 0));
    EXPECT_EQ(session.leave()->kind, DropKind::Exited);
}

// Beginning with no paths stands for a drag without files. Its first position is already Updated,
// so leave() has nothing to close, and answer(true, false), which gives Copy for files, gives
// None.
TEST(DropSession, TextAloneReportsPositionsButNeverEntersAndIsRefused)
{
    DropSession session;
    session.begin(std::nullopt);
    EXPECT_EQ(session.position(at(5, 5)).kind, DropKind::Updated);
    EXPECT_EQ(session.answer(true, false), DragOperation::None);
    EXPECT_EQ(session.leave(), std::nullopt);
}

// The flag tells whether the input took the event. An Entered it refused does not start the
// activity, and an Exited it refused does not end it, so the drag stays active until SessionEnded
// is taken.
TEST(FileDragActivity, OnlyEventsTheInputTookChangeIt)
{
    FileDragActivity activity;
    activity.record(DropKind::Entered, false);
    EXPECT_FALSE(activity.active());
    activity.record(DropKind::Entered, true);
    activity.record(DropKind::Updated, true);
    EXPECT_TRUE(activity.active());
    activity.record(DropKind::Exited, false);
    EXPECT_TRUE(activity.active());
    activity.record(DropKind::SessionEnded, true);
    EXPECT_FALSE(activity.active());
}

TEST(DragTypeString, FoldersExtensionsAndWhatHasNone)
{
    struct Case {
        char const* path;
        bool directory;
        char const* type;
    };
    // The type is the text after the last dot with its case kept, so "notes.tar.gz" gives "gz" and
    // "draft." gives an empty type. A name whose only dot leads it, as ".profile", has no
    // extension and gets the general type, as does an extension that is not valid UTF-8. For a
    // folder the flag decides.
    for (auto const& c : {Case{"/a/b", true, "public.folder"}, Case{"/a/c.PDF", false, "PDF"},
                          Case{"/a/notes.tar.gz", false, "gz"}, Case{"/a/draft.", false, ""},
                          Case{"/a/.profile", false, "public.data"}, Case{"/a/README", false, "public.data"},
                          Case{"/", false, "public.data"}, Case{"/a/..", false, "public.data"},
                          Case{"/a/bad.\xff\xfe", false, "public.data"}}) {
        EXPECT_EQ(drag_type_string(c.path, c.directory), c.type) << c.path;
    }
}

}  // namespace
}  // namespace vorn
