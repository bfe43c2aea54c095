// Launch arguments, the local offset and opened links.

#include "orlith/launch_arguments.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "orlith/local_offset.h"

namespace {

using orlith::deep_link::Protocol;
using orlith::instance::Activation;

// Lets the tests pass a braced list of arguments, with links of the `orlith` scheme as the
// accepted ones unless a test names another.
std::vector<Activation> read(std::vector<std::string> const& arguments, Protocol protocol = Protocol::orlith)
{
    return orlith::read_launch_arguments(arguments, protocol);
}

// Pads the ticket until the whole link has `size` characters. The fixed part takes 30 of them, so
// 8192 gives 8162 times `x`. `size` must be at least 30, because the subtraction is unsigned and
// would wrap.
std::string link_of_size(std::size_t size)
{
    std::string link = "orlith://auth/callback?ticket=";
    return link + std::string(size - link.size(), 'x');
}

TEST(LaunchArguments, AnOrdinaryLaunchActivates)
{
    EXPECT_EQ(read({}), std::vector{Activation::activate()});
    // Arguments that are not links of a known scheme, a web address among them, count as an
    // ordinary launch and give one activation.
    EXPECT_EQ(read({"--flag", "notes.txt", "https://example.com/"}), std::vector{Activation::activate()});
}

TEST(LaunchArguments, EachAcceptedLinkOpensInOrderWithItsWholeText)
{
    EXPECT_EQ(read({"ORLITH://auth/callback?ticket=a", "--flag", "orlith://auth/callback?state=2&ticket=b"}),
              (std::vector{Activation::open_url("ORLITH://auth/callback?ticket=a"),
                           Activation::open_url("orlith://auth/callback?state=2&ticket=b")}));
}

TEST(LaunchArguments, RefusedLinksLeaveNothingToDo)
{
    // A link of the other deployment, a malformed link of ours, one over the length limit.
    EXPECT_TRUE(read({"brenvale://auth/callback?ticket=abc"}).empty());
    // A refused link gives an empty list and not an activation, unlike a launch without a link.
    EXPECT_TRUE(read({"orlith://auth/elsewhere?ticket=abc"}).empty());
    EXPECT_TRUE(read({link_of_size(8193)}).empty());
    // The limit is inclusive and counts the whole link: 8192 characters open, 8193 do not.
    EXPECT_EQ(read({link_of_size(8192)}), std::vector{Activation::open_url(link_of_size(8192))});
    EXPECT_EQ(read({"brenvale://auth/callback?ticket=abc"}, Protocol::brenvale).size(), 1u);
    // An argument that is not UTF-8 is no link at all.
    EXPECT_EQ(read({"orlith://auth/callback?ticket=\xff"}), std::vector{Activation::activate()});
}

TEST(LocalOffset, SplitsTheOffsetWithItsSignOnEveryPart)
{
    using orlith::LocalOffset;
    // 19800 seconds are 5 hours and 30 minutes.
    EXPECT_EQ(orlith::local_offset_from_seconds(5 * 3600 + 30 * 60), (LocalOffset{5, 30, 0}));
    EXPECT_EQ(orlith::local_offset_from_seconds(-(3 * 3600 + 30 * 60)), (LocalOffset{-3, -30, 0}));
    // 93599 seconds are 25 * 3600 + 59 * 60 + 59, one short of 26 hours and the largest offset
    // taken. At 93600, the next line, the result is the zero offset.
    EXPECT_EQ(orlith::local_offset_from_seconds(-93599), (LocalOffset{-25, -59, -59}));
    EXPECT_EQ(orlith::local_offset_from_seconds(93600), LocalOffset{});
}

TEST(LocalOffset, ComesFromTheLocalTimeZone)
{
    char const* previous = std::getenv("TZ");
    // The text is copied because the `setenv` calls below may invalidate the pointer `getenv`
    // returned. After them `previous` is used just to tell whether the variable was set.
    std::string const saved = previous ? previous : "";
    ::setenv("TZ", "IST-5:30", 1);
    ::tzset();
    // In a POSIX `TZ` text the sign counts westwards, so `IST-5:30` lies 5 hours 30 minutes ahead
    // of UTC and `NST3:30` lies behind it.
    EXPECT_EQ(orlith::local_offset(), (orlith::LocalOffset{5, 30, 0}));
    ::setenv("TZ", "NST3:30", 1);
    ::tzset();
    EXPECT_EQ(orlith::local_offset(), (orlith::LocalOffset{-3, -30, 0}));
    // A variable that was unset is removed again and not set to an empty text, so that later tests
    // in this process find the zone they started with.
    previous ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
}

}  // namespace

#include "orlith/handlers.h"

namespace {

TEST(OpenedLinks, AcceptedLinksAreQueuedInOrderWithoutTheLaunchLimit)
{
    // The queue holds two entries. Of the four links the first is over the launch limit but
    // accepted, the second is refused and takes no place, the third fills the queue and the fourth
    // finds no room.
    auto [sender, receiver] = orlith::instance::activation_queue(2);
    std::vector<std::string> const links{link_of_size(9000), "orlith://auth/elsewhere?ticket=x",
                                         "orlith://auth/callback?ticket=b", "orlith://auth/callback?ticket=c"};
    orlith::offer_opened_links(sender, Protocol::orlith, links);
    EXPECT_EQ(receiver.try_receive(), Activation::open_url(link_of_size(9000)));
    EXPECT_EQ(receiver.try_receive(), Activation::open_url("orlith://auth/callback?ticket=b"));
    EXPECT_EQ(receiver.try_receive(), std::nullopt) << "the third link found the queue full and was dropped";
    // The queue was emptied by the reads above, so the reopen has room.
    orlith::offer_reopen(sender);
    EXPECT_EQ(receiver.try_receive(), Activation::activate());
}

}  // namespace
