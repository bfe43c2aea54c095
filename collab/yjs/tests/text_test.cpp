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

}  // namespace
}  // namespace collab::yjs
