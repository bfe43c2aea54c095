// The signed-in writer's account: the profile read and changed, and the sign-in provider's details.

#include "workspace/account/account.h"

#include <vector>

#include "util/log.h"
#include "workspace/account/names.h"
#include "connection/on_main.h"
#include "workspace/covers/decode.h"

namespace workspace::account {

namespace {

// Keeps one account's state current from background reads. Creation starts two independent tasks,
// one for the profile and one for the provider's details followed by the photo, and both come back
// through a weak handle, so a result that arrives after the account closed is dropped. Profile
// results pass through a stamp check, because the first load, a reload and a direct write may
// finish in any order. The greeting name, initial and avatar are worked out from the stored state
// at each call.
constexpr std::string_view account_log = "workspace::account";

}  // namespace

// The local account is returned by value while its tasks are pending, so they hold a weak handle
// to the entity and no reference to the local.
Account Account::create(connection::Connection const& connection, vorn::Context<Account>& cx)
{
    Account account(connection);
    if (auto const& email = account.connection_.signed_in().email()) {
        account.email_ = util::SharedString(*email);
    }
    // The first read takes stamp 1 before it starts; a reload or save made while it is under way
    // takes 2 or more and so outranks it.
    std::uint64_t const stamp = ++account.last_stamp_;
    account.load_task_ = cx.spawn([read = account.start_profile_read(cx), stamp](vorn::WeakEntity<Account> self,
                                                                              vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(read);
        auto alive = self.update(cx, [&](Account& account, vorn::Context<Account>& cx) {
            if (result) {
                account.apply_profile(std::move(*result), stamp);
            } else {
                util::log::warn(account_log, "the profile could not be read: {}", result.error());
            }
            // Set after a failure too, and after a result the stamp check turned away, so nobody
            // waiting for the load is left hanging.
            account.loaded_ = true;
            cx.notify();
        });
        if (!alive) {
            util::log::debug(account_log, "the account closed while it loaded");
        }
    });
    account.read_provider(cx);
    return account;
}

vorn::Task<connection::RequestResult<std::optional<api::account::Profile>>> Account::start_profile_read(vorn::App& app)
{
    return connection::run(app, connection_,
                           [](api::Client const& client, std::string const& token) { return client.profile(token); });
}

void Account::apply_profile(std::optional<api::account::Profile> profile, std::uint64_t stamp)
{
    // Example: a reload stamped 2 has landed, then the first load arrives with stamp 1; 1 < 2, so
    // the older answer is discarded.
    if (stamp < profile_stamp_) {
        return;  // a later read or a saved profile is in force already
    }
    profile_ = std::move(profile);
    profile_stamp_ = stamp;
}

void Account::reload_profile(vorn::Context<Account>& cx)
{
    std::uint64_t const stamp = ++last_stamp_;
    // Assigning the new task drops the one held before, and its late answer with it.
    profile_reload_ = cx.spawn([read = start_profile_read(cx), stamp](vorn::WeakEntity<Account> self,
                                                                      vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(read);
        auto alive = self.update(cx, [&](Account& account, vorn::Context<Account>& cx) {
            account.profile_reload_.reset();
            if (!result) {
                util::log::warn(account_log, "the profile could not be read again: {}", result.error());
                return;
            }
            // The stamp moves only when the result was taken, so comparing it tells whether
            // observers need a notification. A reload stamped 2 that ends after a save stamped 3
            // changes nothing and stays silent.
            std::uint64_t const before = account.profile_stamp_;
            account.apply_profile(std::move(*result), stamp);
            if (account.profile_stamp_ != before) {
                cx.notify();
            }
        });
        if (!alive) {
            util::log::debug(account_log, "the account closed while its profile was read");
        }
    });
}

void Account::read_provider(vorn::Context<Account>& cx)
{
    provider_task_ = cx.spawn([read = connection::provider_profile(cx, connection_)](vorn::WeakEntity<Account> self,
                                                                                    vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto provider = co_await std::move(read);
        if (!provider) {
            util::log::warn(account_log, "what the sign-in provider says of the writer could not be read: {}", provider.error());
            co_return;
        }
        // Three outcomes are kept apart: no address given, an address that does not parse, and a
        // usable one. It is parsed here because the provider's details are moved into the account
        // below.
        std::optional<util::Result<api::Url>> address;
        if (provider->photo_url) {
            address.emplace(api::Url::parse(*provider->photo_url));
        }
        std::optional<vorn::Task<connection::RequestResult<std::vector<std::uint8_t>>>> fetch;
        auto alive = self.update(cx, [&](Account& account, vorn::Context<Account>& cx) {
            account.provider_ = std::move(*provider);
            cx.notify();
            if (address && *address) {
                // The fetch starts inside the update, where the connection is at hand, and is
                // awaited outside it. The token is ignored, so the image request goes out without
                // it.
                fetch.emplace(connection::run(cx, account.connection_, [url = **address](api::Client const& client, std::string const&) {
                    return client.image(url);
                }));
            }
        });
        if (!alive || !address) {
            co_return;
        }
        if (!*address) {
            util::log::warn(account_log, "the account's photo has no address Orlith can fetch: {}", address->error().message());
            co_return;
        }
        // The returns above leave just the case in which the update ran with a parsed address, so
        // the fetch is set.
        auto bytes = co_await std::move(*fetch);
        std::shared_ptr<vorn::platform::Image const> photo;
        if (bytes) {
            photo = covers::decode(std::move(*bytes));
        } else {
            util::log::warn(account_log, "the account's photo could not be fetched: {}", bytes.error());
        }
        alive = self.update(cx, [&](Account& account, vorn::Context<Account>& cx) {
            // After a failed fetch this stores null, and the avatar shows the initial.
            account.photo_ = std::move(photo);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(account_log, "the account closed while its photo was fetched");
        }
    });
}

void Account::set_profile(std::optional<api::account::Profile> profile, vorn::Context<Account>& cx)
{
    profile_ = std::move(profile);
    // A direct write takes the newest stamp without a check, so reads already under way lose to
    // it.
    profile_stamp_ = ++last_stamp_;
    cx.notify();
}

void Account::set_email(std::optional<util::SharedString> email, vorn::Context<Account>& cx)
{
    email_ = std::move(email);
    cx.notify();
}

std::optional<std::string> Account::name() const { return first_name(profile_, provider_); }

util::SharedString Account::initial() const
{
    std::optional<std::string_view> email;
    if (email_) {
        email = email_->view();
    }
    // Qualified because this member hides the free function of the same name. The view into the
    // stored address is used up within the call.
    return util::SharedString(account::initial(name(), email));
}

avatar::ProfileAvatar Account::avatar() const { return avatar::ProfileAvatar(initial(), photo_); }

}  // namespace workspace::account
