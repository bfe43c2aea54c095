// The gate: to which requests it lends the pass, its lapse signal and when it renews.

#include <gtest/gtest.h>

#include "access/gate.h"
#include "util/base64.h"

namespace access_proxy {
namespace {

using namespace std::chrono_literals;

// Admits hand-built passes to a Gate for one deployment address and checks what cookies(),
// lapsed() and renew_at() then report. make_pass wraps an exp claim in a token that Pass::create
// accepts; the signature can be any text, which is how a test gets two distinct tokens. Tests that
// ask for cookies work against the real clock, so their exp values come from from_now, while the
// renewal test can use fixed dates.
pass::Pass make_pass(std::int64_t exp, std::string_view signature = "sig")
{
    std::string const claims = fmt::format(R"({{"exp":{}}})", exp);
    return pass::Pass::create("e30." + util::base64::encode(claims, util::base64::Form::UrlSafeNoPadding) + "." +
                              std::string(signature))
        .value();
}

// The cast drops the fraction of a second, so the result can be up to one second earlier than
// asked. A negative offset therefore still lands in the past.
std::int64_t from_now(std::chrono::seconds offset)
{
    return std::chrono::duration_cast<std::chrono::seconds>((std::chrono::system_clock::now() + offset).time_since_epoch()).count();
}

api::Url url(std::string_view text) { return *api::Url::parse(text); }

TEST(Gate, LendsThePassOnlyToTlsRequestsForTheDeploymentsHostAndPort)
{
    Gate gate(url("https://write.example/"));
    auto const pass = make_pass(from_now(1h));
    gate.admit(pass);
    std::string const cookie = "CF_Authorization=" + pass.token();

    struct Case {
        std::string_view request;
        bool carries;
    };
    // Ports are compared after defaults are filled in: https and wss both mean 443, so an explicit
    // :443 matches and wss on :80 does not. The host comparison ignores case.
    Case const cases[] = {
        {"https://write.example/api/v1/projects?x=1", true},
        {"https://WRITE.example:443/", true},
        {"wss://write.example/realtime", true},
        {"https://other.example/", false},
        {"https://write.example:8443/", false},
        {"wss://write.example:80/", false},
        // Never over plain HTTP, even to the deployment's host.
        {"http://write.example:443/", false},
        {"ws://write.example:443/", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(gate.cookies(url(c.request)), c.carries ? std::optional(cookie) : std::nullopt) << c.request;
    }
    // None of those raised a lapse signal.
    std::optional<bool> signalled;
    // A signal that was already raised runs the callback inside on_done, so checking straight
    // afterwards is enough to show there was none.
    auto lapsed = gate.lapsed();
    lapsed.on_done([&](bool) { signalled = true; });
    EXPECT_FALSE(signalled);

    // A second pass replaces the first.
    auto const second = make_pass(from_now(2h), "other");
    gate.admit(second);
    EXPECT_EQ(gate.cookies(url("https://write.example/")), "CF_Authorization=" + second.token());
    // Replies that set cookies change nothing.
    gate.set_cookies(url("https://write.example/"), {"CF_Authorization=evil; Path=/"});
    EXPECT_EQ(gate.cookies(url("https://write.example/")), "CF_Authorization=" + second.token());
}

TEST(Gate, RequestsWithoutAUsablePassLeaveOneLapseSignal)
{
    Gate gate(url("https://write.example/"));
    // Ten misses are not queued as ten signals. The first waiter below uses up the only one, and
    // the second stays pending until another request finds no usable pass.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(gate.cookies(url("https://write.example/api/v1/x")), std::nullopt);
    }
    bool first = false;
    auto lapsed = gate.lapsed();
    lapsed.on_done([&](bool) { first = true; });
    EXPECT_TRUE(first);
    bool second = false;
    auto waiting = gate.lapsed();
    waiting.on_done([&](bool) { second = true; });
    EXPECT_FALSE(second);

    // A lapsed pass signals too, and wakes the waiter.
    gate.admit(make_pass(from_now(-1s)));
    EXPECT_EQ(gate.cookies(url("wss://write.example/")), std::nullopt);
    EXPECT_TRUE(second);
}

TEST(Gate, RenewsFiveMinutesBeforeThePassLapses)
{
    using namespace std::chrono;
    Gate gate(url("https://write.example/"));
    // Without a pass the renewal time is the epoch, which lies in the past for any real clock.
    EXPECT_EQ(gate.renew_at(), sys_seconds{});
    auto const at = [](sys_days day, seconds time) { return (day + time).time_since_epoch().count(); };
    sys_days const day = 2026y / December / 16;
    gate.admit(make_pass(at(day, 10h + 2min + 30s)));
    EXPECT_EQ(gate.renew_at(), day + 9h + 57min + 30s);
    // Three minutes past midnight less five minutes is 23:58 on the day before, so the subtraction
    // has to carry across the date.
    gate.admit(make_pass(at(day, 3min)));
    EXPECT_EQ(gate.renew_at(), day - 24h + 23h + 58min);
}

}  // namespace
}  // namespace access_proxy
