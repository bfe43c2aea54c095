// The set-up questionnaire's requests and the answers they carry.

#include "api/setup_onboarding.h"

#include <array>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "util/try.h"

namespace api::setup_onboarding {

namespace {

// In the order of `EntrySource`.
constexpr std::array<std::string_view, 2> entry_source_names{"joined", "invited"};

}  // namespace

// Builds the changes of the set-up record, maps them and the stored record to JSON, and makes the
// calls that fetch and change it. An update starts from an entry, and a completion extends that
// entry's update, so the inviter rule is applied in one place. Members left unset are not sent,
// while the entry, when there is one, is sent whole. Both calls decode the same reply, but a
// missing record is an ordinary answer to the fetch and an error after a change.
SetupOnboardingUpdate SetupOnboardingUpdate::of_entry(Entry entry)
{
    // Clears whatever inviter the caller left in the entry. As the entry is sent whole, both
    // inviter keys then go out as null instead of keeping a stale name.
    if (entry.source == EntrySource::Joined) {
        entry.inviter_user_id.reset();
        entry.inviter_name.reset();
    }
    SetupOnboardingUpdate update;
    update.entry = std::move(entry);
    return update;
}

SetupOnboardingUpdate SetupOnboardingUpdate::completion(Entry entry, std::string writing_type, std::string help_area)
{
    // Going through of_entry keeps the inviter rule for completions too. The birth date stays
    // unset and is therefore not part of what is sent.
    SetupOnboardingUpdate update = of_entry(std::move(entry));
    update.writing_type = std::move(writing_type);
    update.help_area = std::move(help_area);
    // An update from of_entry alone leaves this unset, so its body has no "completed" key at all,
    // which is different from sending false.
    update.completed = true;
    return update;
}

}  // namespace api::setup_onboarding

namespace util::json {

template <>
struct Names<api::setup_onboarding::EntrySource> {
    // A reference to the table above, so there is one list to maintain: Joined is 0 and "joined",
    // Invited is 1 and "invited".
    static constexpr auto const& list = api::setup_onboarding::entry_source_names;
};
// A source is named by a string only.
template <>
struct Codec<api::setup_onboarding::EntrySource> : Word<api::setup_onboarding::EntrySource> {};

template <>
struct Schema<api::setup_onboarding::SetupOnboarding> {
    using R = api::setup_onboarding::SetupOnboarding;
    static constexpr std::string_view name = "SetupOnboarding";
    static constexpr auto fields =
        std::tuple{required("entry_source", &R::entry_source), optional("inviter_user_id", &R::inviter_user_id),
                   optional("inviter_name", &R::inviter_name), optional("completed_at", &R::completed_at)};
};

template <>
struct Schema<api::setup_onboarding::SetupOnboardingReply> {
    static constexpr std::string_view name = "SetupOnboardingReply";
    // Optional, so a reply without a record still decodes. The two calls below then decide what
    // its absence means.
    static constexpr auto fields = std::tuple{optional("onboarding", &api::setup_onboarding::SetupOnboardingReply::onboarding)};
    static constexpr TextRule document = TextRule::every_value;
};

// An entry is sent whole, an inviter it does not have as null.
template <>
struct Schema<api::setup_onboarding::Entry> {
    using R = api::setup_onboarding::Entry;
    static constexpr std::string_view name = "Entry";
    // Required on the two optional inviter members writes null for an empty one. An entry with
    // source Joined and no inviter gives
    // "entry_source":"joined","inviter_name":null,"inviter_user_id":null.
    static constexpr auto fields = std::tuple{required("entry_source", &R::source), required("inviter_name", &R::inviter_name),
                                              required("inviter_user_id", &R::inviter_user_id)};
};

namespace setup_onboarding_wire {

// A day as "YYYY-MM-DD".
struct Day {
    // The date must hold a value, as it is read without a test. The birth_date field meets this by
    // being optional, which skips an unset date before it gets here.
    static void write(Writer& writer, std::optional<std::chrono::year_month_day> const& date)
    {
        // The chrono types convert to numbers only explicitly, hence the casts. The padding keeps
        // the widths fixed: 7 March 1990 becomes "1990-03-07".
        writer.string(fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date->year()), static_cast<unsigned>(date->month()),
                                  static_cast<unsigned>(date->day())));
    }
};

}  // namespace setup_onboarding_wire

// Only what the update holds is sent.
template <>
struct Schema<api::setup_onboarding::SetupOnboardingUpdate> {
    using R = api::setup_onboarding::SetupOnboardingUpdate;
    static constexpr std::string_view name = "SetupOnboardingUpdate";
    // The entry is flattened, which is why it has no key: its three keys stand beside the others.
    // A completion thus writes the entry's keys, then "writing_type", "help_area" and
    // "completed":true in one object.
    static constexpr auto fields = std::tuple{flattened(&R::entry), optional<setup_onboarding_wire::Day>("birth_date", &R::birth_date),
                                              optional("writing_type", &R::writing_type), optional("help_area", &R::help_area),
                                              optional("completed", &R::completed)};
};

}  // namespace util::json

namespace api {

template ApiResult<setup_onboarding::SetupOnboardingReply> decode<setup_onboarding::SetupOnboardingReply>(
    std::uint16_t, std::string_view);

ApiCall<std::optional<setup_onboarding::SetupOnboarding>> Client::setup_onboarding(std::string_view token) const
{
    using Reply = setup_onboarding::SetupOnboardingReply;
    return send<Reply>(addressed(*this, Method::Get, {"me", "setup-onboarding"}), token)
        .map([](ApiResult<Reply> reply) -> ApiResult<std::optional<setup_onboarding::SetupOnboarding>> {
            ORLITH_TRY(reply);
            // An empty optional is passed on as a success, so callers must tell "no record yet"
            // from a failed call.
            return std::move(reply->onboarding);
        });
}

ApiCall<setup_onboarding::SetupOnboarding> Client::update_setup_onboarding(
    std::string_view token, setup_onboarding::SetupOnboardingUpdate const& update) const
{
    using Reply = setup_onboarding::SetupOnboardingReply;
    Request request = addressed(*this, Method::Patch, {"me", "setup-onboarding"});
    with_body(request, json::write_json(update));
    return send<Reply>(std::move(request), token).map([](ApiResult<Reply> reply) -> ApiResult<setup_onboarding::SetupOnboarding> {
        ORLITH_TRY(reply);
        // The result type has no room for an absent record, so one is reported as a decode error.
        // The test must stand before the dereference below.
        if (!reply->onboarding) {
            return std::unexpected(ApiError::decode(DecodeError{"the reply holds no setup onboarding"}));
        }
        return std::move(*reply->onboarding);
    });
}

}  // namespace api
