// Text edits synced between documents.

#include <random>

#include <gtest/gtest.h>

#include "collab/yjs/types.h"
#include "collab/yjs/update.h"

namespace collab::yjs {
namespace {

TEST(Text, InsertDeleteAndSyncBetweenDocuments)
{
    Doc a(1);
    Doc b(2);
    Text ta = text(a, "t");
    Text tb = text(b, "t");
    Bytes u1 = a.transact_update([&](Transaction& t) { ta.insert(t, 0, "hello world"); });
    ASSERT_TRUE(b.apply_update(u1));
    Bytes u2 = b.transact_update([&](Transaction& t) { tb.remove(t, 5, 6); tb.insert(t, 5, "!"); });
    Bytes u3 = a.transact_update([&](Transaction& t) { ta.insert(t, 0, ">> "); });
    ASSERT_TRUE(a.apply_update(u2));
    ASSERT_TRUE(b.apply_update(u3));
    EXPECT_EQ(ta.to_string(), ">> hello!");
    EXPECT_EQ(tb.to_string(), ">> hello!");
    EXPECT_EQ(a.encode_state_as_update(), b.encode_state_as_update());
}

// Places in a text are found from the markers of earlier edits. A writer who types at a few
// places in turn, deletes runs across earlier deletions and types on at the end, with another
// writer's changes taken in between (which make every marker stale), must see the text a plain
// string given the same edits holds.
TEST(Text, EditsFoundFromEarlierPlacesLandWhereTheIndexSays)
{
    Doc ours(1);
    Doc theirs(2);
    Text mine = text(ours, "t");
    Text other = text(theirs, "t");
    std::string model;
    std::mt19937 random(11);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::vector<std::size_t> places{0, 0, 0};  // where the writer goes back to, moved by each edit
    char next = 'a';

    for (int round = 0; round < 3000; ++round) {
        std::size_t& place = places[below(places.size())];
        place = std::min(place, model.size());
        switch (below(10)) {
        case 0:
        case 1:
        case 2:
        case 3: {
            std::string const typed(1 + below(3), next);
            next = next == 'z' ? 'a' : static_cast<char>(next + 1);
            ours.transact([&](Transaction& t) { mine.insert(t, place, typed); });
            model.insert(place, typed);
            for (auto& p : places) {
                p += p > place ? typed.size() : 0;
            }
            place += typed.size();
            break;
        }
        case 4:
        case 5:
        case 6:
            if (place > 0) {
                std::size_t const count = std::min(place, 1 + below(4));
                std::size_t const from = place - count;
                ours.transact([&](Transaction& t) { mine.remove(t, from, count); });
                model.erase(from, count);
                for (auto& p : places) {
                    p = p > from ? std::max(from, p - count) : p;
                }
            }
            break;
        case 7:
            place = model.size();
            break;
        case 8:
            place = below(model.size() + 1);
            break;
        default: {
            ASSERT_TRUE(theirs.apply_update(ours.encode_state_as_update(theirs.state_vector())));
            std::size_t const at = below(other.length() + 1);
            theirs.transact([&](Transaction& t) {
                other.insert(t, at, "#");
                if (other.length() > 4) {
                    other.remove(t, other.length() / 2, 2);
                }
            });
            ASSERT_TRUE(ours.apply_update(theirs.encode_state_as_update(ours.state_vector())));
            model = mine.to_string();
            break;
        }
        }
        ASSERT_EQ(mine.to_string(), model) << "round " << round;
        ASSERT_EQ(mine.length(), model.size()) << "round " << round;
    }
    ASSERT_TRUE(theirs.apply_update(ours.encode_state_as_update(theirs.state_vector())));
    EXPECT_EQ(other.to_string(), model);
    EXPECT_EQ(ours.encode_state_as_update(), theirs.encode_state_as_update());
}

// Structs are joined as each change commits, and an item joined away gives its place to the next
// one made. Two deletions side by side in one change leave the second one's split struct joined
// into the first, and the split is named again after that join to look for more; the characters
// typed afterwards, each joined into the run before it, are made in the places given back. The
// address sanitizer reports any use of an item after it was given back.
TEST(Text, ItemsJoinedAwayAreMadeAgainOnlyOnceTheirChangeHasCommitted)
{
    Doc a(1);
    Doc b(2);
    Text ta = text(a, "t");
    Text tb = text(b, "t");
    auto sync = [&](Bytes const& update) { ASSERT_TRUE(b.apply_update(update)); };
    sync(a.transact_update([&](Transaction& t) { ta.insert(t, 0, "hello world"); }));
    sync(a.transact_update([&](Transaction& t) {
        ta.remove(t, 2, 2);
        ta.remove(t, 2, 2);
    }));
    for (char c : std::string("!?.")) {
        sync(a.transact_update([&](Transaction& t) { ta.insert(t, ta.length(), std::string(1, c)); }));
        sync(a.transact_update([&](Transaction& t) { ta.insert(t, 1, std::string(1, c)); }));
    }
    EXPECT_EQ(ta.to_string(), "h.?!eworld!?.");
    EXPECT_EQ(tb.to_string(), ta.to_string());
    EXPECT_EQ(b.encode_state_as_update(), a.encode_state_as_update());
    Doc fresh(3);
    ASSERT_TRUE(fresh.apply_update(a.encode_state_as_update()));
    EXPECT_EQ(text(fresh, "t").to_string(), ta.to_string());
}

}  // namespace
}  // namespace collab::yjs
