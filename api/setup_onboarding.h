#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "util/date_time.h"

// The answers of the short set-up questionnaire after a first sign-up.
namespace api::setup_onboarding {

enum class EntrySource { Joined, Invited };

struct SetupOnboarding {
    EntrySource entry_source = EntrySource::Joined;
    std::optional<std::string> inviter_user_id;
    std::optional<std::string> inviter_name;
    std::optional<util::DateTime> completed_at;
    friend bool operator==(SetupOnboarding const&, SetupOnboarding const&) = default;
};

struct SetupOnboardingReply {
    std::optional<SetupOnboarding> onboarding;
};

// How the writer arrived, as the questionnaire knows it.
struct Entry {
    EntrySource source = EntrySource::Joined;
    std::optional<std::string> inviter_user_id;
    std::optional<std::string> inviter_name;
};

// One change of the set-up record; only what it holds is sent.
struct SetupOnboardingUpdate {
    std::optional<Entry> entry;
    std::optional<std::chrono::year_month_day> birth_date;
    std::optional<std::string> writing_type;
    std::optional<std::string> help_area;
    std::optional<bool> completed;

    // An update holding only the entry; a writer who joined on their own has no inviter.
    static SetupOnboardingUpdate of_entry(Entry entry);
    // The entry, the kind of writing and the area of help, marked completed.
    static SetupOnboardingUpdate completion(Entry entry, std::string writing_type, std::string help_area);
};

}  // namespace api::setup_onboarding
