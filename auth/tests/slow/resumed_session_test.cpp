// A session kept in GNOME Keyring resumed after a restart.

#include <gtest/gtest.h>

#include "auth/keychain.h"
#include "auth/signed_in.h"
#include "auth/tests/support.h"
#include "vorn_linux/credentials/secret_service.h"
#include "vorn_linux/credentials/tests/private_keyring.h"

namespace auth {
namespace {

using testing_support::wait;

// The session item as the main window keeps it: server the API address, account the user id,
// data the stored form.
util::Result<std::optional<std::vector<std::uint8_t>>> read_item(vorn::CredentialStore& store, std::string_view server)
{
    auto item = store.read(server);
    if (!item) {
        return std::unexpected(item.error().to_error());
    }
    if (!*item) {
        return std::optional<std::vector<std::uint8_t>>();
    }
    return std::optional<std::vector<std::uint8_t>>((*item)->secret);
}

class ResumedSession : public testing_support::Identity {
protected:
    // Made before the stand-in and the clients, so the process's D-Bus is the private one.
    vorn_linux::testing_support::PrivateKeyring keyring{true};
};

TEST_F(ResumedSession, ASessionKeptInGnomeKeyringResumesAfterARestart)
{
    std::string const server = service->https_base();
    {
        // First run: sign in and keep the stored form.
        vorn_linux::SecretServiceCredentials store;
        ASSERT_TRUE(store.connected());
        auto const session = wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        ASSERT_TRUE(store.write(server, session.user_id, vorn::bytes_of(session.stored().to_bytes())));
    }

    // Next run: a new client of the keyring reads the item back and the first token refreshes.
    vorn_linux::SecretServiceCredentials store;
    auto kept = load_kept_session(read_item(store, server));
    ASSERT_TRUE(kept) << fmt::format("{:#}", kept.error());
    ASSERT_TRUE(*kept);
    EXPECT_EQ((*kept)->user_id, "user_1");
    auto signed_in = SignedIn::kept(*firebase, **kept);
    auto receiver = signed_in.subscribe_rotated();
    auto const token = wait(signed_in.id_token());
    ASSERT_TRUE(token) << token.error().debug();
    {
        auto lock = service->lock();
        EXPECT_EQ(area().refreshes, 1);
        EXPECT_TRUE(area().id_tokens.contains(*token));
    }

    // The rotated refresh token replaces the item, so a third run resumes with it.
    ASSERT_TRUE(wait(receiver.changed()));
    auto const rotated = receiver.borrow_and_update();
    ASSERT_TRUE(store.write(server, rotated.user_id, vorn::bytes_of(rotated.to_bytes())));
    auto third = load_kept_session(read_item(store, server));
    ASSERT_TRUE(third && *third);
    EXPECT_EQ((*third)->refresh_token, rotated.refresh_token);
    EXPECT_TRUE(wait(SignedIn::kept(*firebase, **third).id_token()));

    // A session that ended is forgotten: the item goes and the next run shows the sign-in.
    ASSERT_TRUE(store.remove(server));
    EXPECT_EQ(load_kept_session(read_item(store, server)).value(), std::nullopt);
}

TEST(KeptSession, ReadFailuresAndUnreadableDataCarryTheirContext)
{
    auto const failed = load_kept_session(std::unexpected(util::Error("keychain Read failed: locked")));
    ASSERT_FALSE(failed);
    EXPECT_EQ(fmt::format("{:#}", failed.error()), "the keychain could not be read: keychain Read failed: locked");

    for (std::string_view data : {"not json", "\xff\xfe", R"(["u",null])"}) {
        auto const unreadable = load_kept_session(std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(data.begin(), data.end())));
        ASSERT_FALSE(unreadable) << data;
        EXPECT_EQ(unreadable.error().message(), "the stored session is unreadable");
        EXPECT_TRUE(unreadable.error().cause());
    }
}

}  // namespace
}  // namespace auth
