// The Secret Service credential store in GNOME Keyring.

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "vorn_linux/credentials/secret_service.h"
#include "vorn_linux/credentials/tests/private_keyring.h"

namespace vorn_linux {

using vorn::Credential;
using vorn::KeychainOperation;
using vorn::bytes_of;

namespace {

std::string contents_of_every_file(std::filesystem::path const& folder)
{
    std::string all;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(file), {});
        }
    }
    return all;
}

// libsecret keeps one service proxy per process, on the bus it first met: each test here starts a
// bus of its own, so the proxy goes with the test.
class SecretService : public ::testing::Test {
protected:
    void TearDown() override { secret_service_disconnect(); }
};

TEST_F(SecretService, StoresReadsReplacesAndDeletesInGnomeKeyring)
{
    testing_support::PrivateKeyring keyring(true);
    SecretServiceCredentials store;
    ASSERT_TRUE(store.connected());

    std::string_view const server = "https://api.example/api/v1";
    EXPECT_EQ(store.read(server).value(), std::nullopt);

    ASSERT_TRUE(store.write(server, "user_1", bytes_of("refresh-secret-one")));
    ASSERT_TRUE(store.write("https://other.example/", "user_9", bytes_of("x")));
    EXPECT_EQ(store.read(server).value(), (Credential{"user_1", {bytes_of("refresh-secret-one").begin(), bytes_of("refresh-secret-one").end()}}));

    std::vector<std::uint8_t> const binary{0, 1, 0xfe, 0xff, 0};
    ASSERT_TRUE(store.write(server, "user_2", binary));
    EXPECT_EQ(store.read(server).value(), (Credential{"user_2", binary}));

    // A second client of the same keyring sees the item: it lives in the service, not in us.
    SecretServiceCredentials other;
    EXPECT_EQ(other.read(server).value(), (Credential{"user_2", binary}));

    ASSERT_TRUE(store.remove(server));
    EXPECT_EQ(store.read(server).value(), std::nullopt);
    auto const again = store.remove(server);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().operation, KeychainOperation::Delete);
    EXPECT_EQ(store.read("https://other.example/").value()->account, "user_9");

    // The keyring keeps its items encrypted on disk.
    EXPECT_EQ(contents_of_every_file(keyring.home()).find("refresh-secret-one"), std::string::npos);
}

TEST_F(SecretService, KeepsCredentialsInMemoryWhenNoServiceAnswers)
{
    testing_support::PrivateKeyring bus_without_keyring(false);
    SecretServiceCredentials store;
    EXPECT_FALSE(store.connected());
    EXPECT_EQ(store.read("https://api.example/").value(), std::nullopt);
    ASSERT_TRUE(store.write("https://api.example/", "user_1", bytes_of("only-in-memory")));
    EXPECT_EQ(store.read("https://api.example/").value()->account, "user_1");
    ASSERT_TRUE(store.remove("https://api.example/"));
    // Another run (another store) starts empty, and nothing reached a file.
    SecretServiceCredentials next_run;
    EXPECT_EQ(next_run.read("https://api.example/").value(), std::nullopt);
    EXPECT_EQ(contents_of_every_file(bus_without_keyring.home()).find("only-in-memory"), std::string::npos);
}

}  // namespace
}  // namespace vorn_linux
