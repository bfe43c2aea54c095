// Writing and reading the binary messages.

#include <gtest/gtest.h>

#include "collab/wire.h"

namespace collab::wire {
namespace {

// Pins the binary layout byte by byte, for the writers and for the reader separately, so a mistake
// shared by both cannot cancel out. Messages are spelled as integer lists through this helper,
// mostly for a room named "a", whose head is 1, 'a' and the type. The reader's tables cover the
// decoded kinds, then the error detail for each way a message can fail.
Bytes bytes(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

Bytes concat(Bytes a, Bytes const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Wire, WritersLayOutTheBytes)
{
    EXPECT_EQ(frame("a", type::close), bytes({0x01, 0x61, 0x07}));
    Bytes const payload(200, 0xAB);
    // Lengths are stored seven bits at a time, low bits first, with 0x80 marking that more follow:
    // 200 is 72 + 1 * 128, giving 0xC8, 0x01.
    EXPECT_EQ(sync("a", step::update, payload), concat(bytes({0x01, 0x61, 0x00, 0x02, 0xC8, 0x01}), payload));
    EXPECT_EQ(auth("a", ""), bytes({0x01, 0x61, 0x02, 0x00, 0x00, 0x05, '4', '.', '7', '.', '1'}));
    // 128 is the shortest name length that needs two bytes; 127 still fits in one.
    Bytes const long_name = frame(std::string(128, 'r'), type::close);
    EXPECT_EQ(long_name[0], 0x80);
    EXPECT_EQ(long_name[1], 0x01);
    EXPECT_EQ(stateless("a", "{}"), bytes({0x01, 0x61, 0x05, 0x02, '{', '}'}));
}

TEST(Wire, ReaderDecodesEveryKind)
{
    struct Case {
        Bytes message;
        Message expected;
    };
    // Only the exact text "readonly" gives a read-only session; an empty text or another case does
    // not. The Ignored rows show that the body is not examined, even a stray 0xFF.
    std::vector<Case> const cases{
        {bytes({1, 'a', 0, 0, 2, 7, 8}), SyncStep1{bytes({7, 8})}},
        {bytes({1, 'a', 0, 1, 0}), SyncStep2{}},
        {bytes({1, 'a', 0, 2, 1, 9}), Update{bytes({9})}},
        {bytes({1, 'a', 2, 0}), AuthRequested{}},
        {bytes({1, 'a', 2, 1, 4, 'g', 'o', 'n', 'e'}), PermissionDenied{"gone"}},
        {bytes({1, 'a', 2, 2, 8, 'r', 'e', 'a', 'd', 'o', 'n', 'l', 'y'}), Authenticated{true}},
        {bytes({1, 'a', 2, 2, 0}), Authenticated{false}},
        {bytes({1, 'a', 2, 2, 8, 'R', 'e', 'a', 'd', 'o', 'n', 'l', 'y'}), Authenticated{false}},
        {bytes({1, 'a', 5, 2, '{', '}'}), Stateless{"{}"}},
        {bytes({1, 'a', 7, 3, 'b', 'y', 'e'}), Close{"bye"}},
        {bytes({1, 'a', 7, 9, 'b'}), Close{""}},  // a reason cut short
        {bytes({1, 'a', 7}), Close{""}},
        {bytes({1, 'a', 1}), Ignored{}},
        {bytes({1, 'a', 3, 0xFF}), Ignored{}},
        {bytes({1, 'a', 8}), Ignored{}},
    };
    for (auto const& c : cases) {
        auto read_back = read(c.message);
        ASSERT_TRUE(read_back) << read_back.error().text();
        EXPECT_EQ(std::get<RoomMessage>(*read_back), (RoomMessage{"a", c.expected}));
    }
    // A lone 9 is a ping, though as the start of a longer message it would be the length of a room
    // name.
    EXPECT_EQ(read(bytes({9})).value(), Received(Ping{}));
}

TEST(Wire, UnreadableMessagesSayWhy)
{
    struct Case {
        Bytes message;
        std::string detail;
    };
    // A lone 10 is taken as a name length with no name behind it. 0xC3 opens a two-byte UTF-8
    // character that never finishes. The five-byte length puts 0x10 at bit 28, which makes 2^32,
    // one more than 32 bits hold.
    std::vector<Case> const cases{
        {bytes({10}), "unexpected end of data"},  // the pong byte is no message from the service
        {bytes({1, 'a', 4}), "message type 4"},
        {bytes({1, 'a', 6}), "message type 6"},
        {bytes({1, 'a', 0, 3, 0}), "sync message 3"},
        {bytes({1, 'a', 2, 3}), "auth message 3"},
        {bytes({1, 'a', 5, 5, '{'}), "unexpected end of data"},
        {bytes({1, 0xC3, 0}), "a string is not UTF-8"},
        {bytes({1, 'a', 0x80, 0x80, 0x80, 0x80, 0x10}), "integer out of range"},
        {bytes({}), "unexpected end of data"},
    };
    for (auto const& c : cases) {
        auto read_back = read(c.message);
        // Must stop the test here, because error() may not be called on a result that holds a
        // value.
        ASSERT_FALSE(read_back);
        EXPECT_EQ(read_back.error().detail(), c.detail);
    }
    EXPECT_EQ(read(bytes({1, 'a', 4})).error().text(), "the collaboration service sent a message that could not be read: message type 4");
}

}  // namespace
}  // namespace collab::wire
