// The sign-in screens' rules that need no window.

#include <gtest/gtest.h>

#include <cmath>

#include "onboarding/flow/newsletter.h"
#include "onboarding/flow/ticket_guard.h"
#include "onboarding/layout/balance.h"
#include "onboarding/screens/address.h"
#include "onboarding/screens/code_rules.h"
#include "onboarding/screens/provider.h"

namespace {

using namespace std::chrono_literals;

// The rule the cases pin down: exactly one "@" with text before it, a "." in the domain that is
// neither its first nor its last character, and no white space anywhere, Unicode spaces included.
// The text is judged as typed, so callers must not count on trimming.
TEST(IsEmail, AcceptsOnlyAnAddressShapedText)
{
    struct Case {
        std::string_view text;
        bool accepted;
    };
    Case const cases[] = {
        {"ada@example.com", true},
        {"a@b.co", true},
        {"ada+tag@mail.example.org", true},
        {"ada@ex.am.ple", true},
        {"@example.com", false},       // nothing before the "@"
        {"ada@.com", false},           // the only "." is the domain's first character
        {"ada@example.", false},       // ... or its last
        {"ada@example", false},        // no "."
        {"ada@b@example.com", false},  // a second "@"
        {"ada example@x.com", false},
        {" ada@example.com", false},   // not trimmed
        {"ada@example.com ", false},
        {"ada@example.com\t", false},
        {"ada@exa\u00A0mple.com", false},   // no-break space
        {"ada@exa\u2003mple.com", false},   // em space
        {"ada", false},
        {"", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(onboarding::screens::is_email(c.text), c.accepted) << c.text;
    }
}

// A title of `length` px that wraps greedily like a run of equal words of 10 px.
std::size_t lines_of(float length, float width)
{
    // Narrower than one word, each word stands on its own line: 200 px gives 20 lines. Without
    // this branch the division below would be by zero.
    if (width < 10) {
        return static_cast<std::size_t>(length / 10);
    }
    // Only whole words fit on a line. At 384 px a line holds 380 px, so 500 px needs two; at 250
    // px it is still two, but at 249 px a line holds only 240 px and a third is needed.
    float const per_line = std::floor(width / 10) * 10;
    return static_cast<std::size_t>(std::ceil(length / per_line));
}

TEST(BalancedWidth, OneLineKeepsTheMaximumWrappedTitlesNarrowToTheSameLineCount)
{
    std::size_t measured = 0;
    auto const counted = [&](float length) {
        // length is copied into the returned function because the parameter is gone by the time
        // balance() calls it. measured is shared by reference, so the test sees how often the
        // title was measured.
        return [&measured, length](float width) {
            ++measured;
            return lines_of(length, width);
        };
    };
    // One line: the maximum, unrounded, after one measurement.
    EXPECT_EQ(onboarding::layout::balance(383.7f, counted(200)), 383.7f);
    EXPECT_EQ(measured, 1u);

    // 500 px at 384 px is two lines; the narrowest two-line width is 250 px, found to within
    // 384/2/256 px and rounded up.
    measured = 0;
    float const width = onboarding::layout::balance(384, counted(500));
    // One measurement at 384 px finds two lines, then eight halvings narrow the range from 192 to
    // 384 px down to 0.75 px. The end that still holds two lines is 250.5 px, which rounds up to
    // 251.
    EXPECT_EQ(measured, 9u);
    EXPECT_EQ(lines_of(500, width), 2u);
    EXPECT_GE(width, 250);
    EXPECT_LE(width, 251);
    EXPECT_EQ(width, std::ceil(width));
}

TEST(BalancedWidth, ShapingThatFailsCountsAsOneLine)
{
    // A measure that reports one line at any width, as failed shaping does, must leave the title
    // at its maximum.
    EXPECT_EQ(onboarding::layout::balance(384, [](float) { return std::size_t(1); }), 384);
    // A line count past 16 bits starts the search from about nothing and still halves 8 times.
    float const width = onboarding::layout::balance(384, [](float w) { return w >= 384 ? std::size_t(70000) : 80000; });
    // Each narrower width gives 80000 lines, more than the 70000 at the maximum, so no halving is
    // accepted and the result stays at 384.
    EXPECT_EQ(width, 384);
}

// The choice is passed on for a new user, or when the address created here is the one that signed
// in. In the other cases the result is nullopt, which is not the same as false: false says that
// the writer was asked and did not choose it.
TEST(Newsletter, NewAccountsAndTheAccountCreatedHereCarryTheChoice)
{
    using onboarding::flow::newsletter_choice;
    struct Case {
        bool new_user;
        std::optional<std::string_view> created;
        std::optional<std::string_view> session;
        bool wants;
        std::optional<bool> choice;
    };
    // Addresses are compared whole apart from ASCII case, so one different letter or a trailing
    // "." already makes another account. A missing session address matches nothing, but does not
    // matter for a new user.
    Case const cases[] = {
        {true, std::nullopt, "ada@example.com", true, true},
        {true, std::nullopt, std::nullopt, false, false},  // present and false: "not chosen" is kept
        {false, std::nullopt, "ada@example.com", true, std::nullopt},
        {false, "Ada@Example.COM", "ada@example.com", true, true},
        {false, "ada@example.com", "ada@example.com", false, false},
        {false, "ada@example.com", "adb@example.com", true, std::nullopt},
        {false, "ada@example.com", "ada@example.com.", true, std::nullopt},
        {false, "\u00C4da@example.com", "\u00E4da@example.com", true, std::nullopt},  // only ASCII folds
        {false, "ada@example.com", std::nullopt, true, std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(newsletter_choice(c.new_user, c.created, c.session, c.wants), c.choice)
            << c.created.value_or("-") << " / " << c.session.value_or("-");
    }
}

// The parameters join the query the page already has: "?" starts one, "&" extends one, and a bare
// "?" gets neither again. They go before the fragment, state after provider, and a space in the
// state is written as "+".
TEST(ProviderAddress, AppendsTheProviderAndStateToTheSignInPage)
{
    using onboarding::screens::Provider;
    struct Case {
        std::string_view page;
        Provider provider;
        std::optional<std::string_view> state;
        std::string_view address;
    };
    Case const cases[] = {
        {"https://orlith.app/auth/desktop", Provider::Google, std::nullopt,
         "https://orlith.app/auth/desktop?provider=google"},
        {"https://orlith.app/auth/desktop?protocol=orlith", Provider::Apple, std::nullopt,
         "https://orlith.app/auth/desktop?protocol=orlith&provider=apple"},
        {"https://orlith.app/auth/desktop?protocol=orlith#top", Provider::Google, "0f1e",
         "https://orlith.app/auth/desktop?protocol=orlith&provider=google&state=0f1e#top"},
        {"https://orlith.app/auth/desktop?", Provider::Google, std::nullopt,
         "https://orlith.app/auth/desktop?provider=google"},
        {"http://127.0.0.1:8080/sign-in#a", Provider::Apple, "a b", "http://127.0.0.1:8080/sign-in?provider=apple&state=a+b#a"},
    };
    for (auto const& c : cases) {
        auto const page = util::url::Url::parse(c.page);
        // Url::parse can fail, so the result is checked before it is dereferenced; the ASSERT ends
        // the test at the first bad page.
        ASSERT_TRUE(page) << c.page;
        EXPECT_EQ(onboarding::screens::provider_address(*page, c.provider, c.state).text(), c.address);
    }
}

TEST(TicketGuard, ATicketIsExchangedOnlyForThePendingStateOnce)
{
    using onboarding::flow::TicketGuard;
    using V = TicketGuard::Verdict;
    // The guard is handed the time with each call, so the test can step to the exact limit without
    // sleeping.
    runtime::Instant const t0{std::chrono::hours(1)};
    TicketGuard guard;
    EXPECT_EQ(guard.admit(std::nullopt, t0), V::NothingPending);

    auto const state = guard.begin(t0);
    // A state is 32 lower-case hex digits. The guard made two lines down gets a different one for
    // the same instant, so the value does not follow from the time.
    EXPECT_EQ(state.size(), 32u);
    EXPECT_EQ(state.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(TicketGuard().begin(t0), state);

    // Another state is refused and leaves the writer's own pending.
    EXPECT_EQ(guard.admit("00000000000000000000000000000000", t0 + 1s), V::WrongState);
    // A state with one character missing is refused like a wrong one; the whole text has to match.
    EXPECT_EQ(guard.admit(state.substr(1), t0 + 1s), V::WrongState);
    EXPECT_EQ(guard.admit(state, t0 + 2s), V::Admitted);
    // One use.
    EXPECT_EQ(guard.admit(state, t0 + 3s), V::NothingPending);

    // A link without a state is admitted while one is pending; ten minutes is the limit.
    guard.begin_with("s", t0);
    // Exactly ten minutes is still inside the limit. One nanosecond more, checked below, is
    // outside it.
    EXPECT_EQ(guard.admit(std::nullopt, t0 + 10min), V::Admitted);
    guard.begin_with("s", t0);
    EXPECT_EQ(guard.admit("s", t0 + 10min + 1ns), V::NothingPending);
    // The late attempt before this dropped the pending state, so even an earlier instant that
    // would have been in time finds nothing.
    EXPECT_EQ(guard.admit("s", t0 + 1s), V::NothingPending);
}

TEST(CodeField, KeepsAtMostSixDigitsInOrder)
{
    using onboarding::screens::email_code::code_digits;
    EXPECT_EQ(code_digits("123 456"), "123456");
    // Eight digits are found among the letters and dashes, and the first six are kept.
    EXPECT_EQ(code_digits("Code: 12-34-56-78"), "123456");
    EXPECT_EQ(code_digits("abc"), "");
    EXPECT_EQ(code_digits("12\u0663456"), "12456");  // an Arabic-Indic digit is not ASCII
    // A digit typed into the middle of a full code: the last digit drops out, not the typed one.
    EXPECT_EQ(code_digits("1239456"), "123945");
}

// A code that was sent without a cooldown gets the default 60 s, one with a cooldown gets that. A
// code that was not sent waits only for the cooldown it reports, and with no request at all there
// is no wait.
TEST(CodeCountdown, FirstWaitFollowsTheCodeRequest)
{
    using onboarding::screens::email_code::first_wait;
    using api::auth_email::CodeRequest;
    EXPECT_EQ(first_wait(std::nullopt), 0s);
    EXPECT_EQ(first_wait(CodeRequest{true, 0s}), 60s);
    EXPECT_EQ(first_wait(CodeRequest{true, 45s}), 45s);
    EXPECT_EQ(first_wait(CodeRequest{false, 0s}), 0s);
    EXPECT_EQ(first_wait(CodeRequest{false, 30s}), 30s);
    // This many seconds do not fit into the finer ticks of runtime::Duration, so the wait is
    // capped at its largest value instead of overflowing.
    EXPECT_EQ(first_wait(CodeRequest{true, std::chrono::seconds(INT64_MAX)}), runtime::Duration::max());
}

TEST(CodeCountdown, SecondsRoundUpAndTheSleepLandsOnEachWholeSecond)
{
    using namespace onboarding::screens::email_code;
    runtime::Instant const now{std::chrono::hours(5)};
    auto const until = deadline(now, 60s);
    EXPECT_EQ(seconds_left(until, now), 60u);
    // Rounding is upward: 59.999 s still show as 60 and 1.2 s as 2, while exactly 3 s stay 3. Past
    // the deadline the count is 0 and must not wrap round, as it is unsigned.
    EXPECT_EQ(seconds_left(until, now + 1ms), 60u);
    EXPECT_EQ(seconds_left(until, until - 1200ms), 2u);
    EXPECT_EQ(seconds_left(until, until - 3s), 3u);
    EXPECT_EQ(seconds_left(until, until - 1ns), 1u);
    EXPECT_EQ(seconds_left(until, until), 0u);
    EXPECT_EQ(seconds_left(until, until + 5s), 0u);

    // On a whole second the sleep is a full second, not zero, or the ticker would spin. With 1.2 s
    // left it is 200 ms, which lands on exactly 1 s left. Zero comes only at the deadline.
    EXPECT_EQ(next_sleep(until, now), 1s);
    EXPECT_EQ(next_sleep(until, until - 1200ms), 200ms);
    EXPECT_EQ(next_sleep(until, until - 3s), 1s);
    EXPECT_EQ(next_sleep(until, until), 0s);

    // Walking the countdown the way the ticker does shows 60 down to 1, each once, then 0.
    std::vector<std::uint64_t> shown;
    // Starting 250 ms late shows 60 for 59.75 s left. The first sleep is then 750 ms, and from
    // there each step is a whole second, so no number is skipped or shown twice.
    auto at = now + 250ms;
    while (at < until) {
        shown.push_back(seconds_left(until, at));
        at += next_sleep(until, at);
    }
    ASSERT_EQ(shown.size(), 60u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], 60 - i);
    }
    // The last sleep ends on the deadline itself and not past it.
    EXPECT_EQ(at, until);
}

TEST(CodeCountdown, AHugeCooldownSaturatesTheDeadline)
{
    using namespace onboarding::screens::email_code;
    runtime::Instant const now{std::chrono::hours(5)};
    auto const until = deadline(now, first_wait(api::auth_email::CodeRequest{true, std::chrono::seconds(INT64_MAX)}));
    // Adding the largest wait to a later instant would overflow, so the deadline stops at the
    // largest instant.
    EXPECT_EQ(until, runtime::Instant::max());
    // 64-bit nanoseconds reach about 9.22 billion seconds, so taking off the five hours already on
    // the clock still leaves more than 9 billion.
    EXPECT_GT(seconds_left(until, now), 9'000'000'000u);
    EXPECT_GT(next_sleep(until, now), 0s);
    // A negative wait counts as none.
    EXPECT_EQ(deadline(now, -5s), now);
}

TEST(CodeCountdown, SendAgainTexts)
{
    using namespace onboarding::screens::email_code;
    // The number is used only while waiting; the 9 given here must not show up in the text.
    EXPECT_EQ(send_again_text(ResendKind::Ready, 9), "Try sending again.");
    EXPECT_EQ(send_again_text(ResendKind::Sending, 9), "Sending again...");
    EXPECT_EQ(send_again_text(ResendKind::Waiting, 12), "Try sending again in 12s.");
    EXPECT_EQ(send_again_text(ResendKind::Waiting, 0), "Try sending again in 0s.");
}

}  // namespace
