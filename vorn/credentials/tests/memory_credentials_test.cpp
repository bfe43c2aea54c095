// The in-memory credential store.

#include <gtest/gtest.h>

#include "vorn/credentials/credentials.h"

namespace vorn {
namespace {

TEST(MemoryCredentials, StoresReadsReplacesAndDeletesByServerAlone)
{
    MemoryCredentials store;
    EXPECT_EQ(store.read("https://a.example/").value(), std::nullopt);

    std::vector<std::uint8_t> const binary{0, 0xff, 10};
    ASSERT_TRUE(store.write("https://a.example/", "u1", binary));
    ASSERT_TRUE(store.write("https://b.example/", "u9", bytes_of("other")));
    // Same server, different account: the read below must give "u2", which shows that the account
    // is no part of the key.
    ASSERT_TRUE(store.write("https://a.example/", "u2", bytes_of("second")));
    EXPECT_EQ(store.read("https://a.example/").value(), (Credential{"u2", {'s', 'e', 'c', 'o', 'n', 'd'}}));

    ASSERT_TRUE(store.remove("https://a.example/"));
    EXPECT_EQ(store.read("https://a.example/").value(), std::nullopt);
    // The item is already gone, so this second removal takes the error path.
    auto const again = store.remove("https://a.example/");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message(), "keychain Delete failed: no item for the server");
    // The neighbouring item must survive both the replacement and the removal.
    EXPECT_EQ(store.read("https://b.example/").value()->account, "u9");
}

}  // namespace
}  // namespace vorn
