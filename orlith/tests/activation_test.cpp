// Launch requests and the activation queue.

#include "orlith/instance/activation.h"

#include <gtest/gtest.h>

#include "orlith/instance/activation_queue.h"
#include "orlith/instance/messages.h"

namespace {

using orlith::instance::Activation;
using orlith::instance::OfferError;

// Checks the JSON form of activations and the bounded queue that hands them over. The first two
// tests cover writing with to_json and reading through read_request, including what is refused.
// The queue test is a single scenario in which each step relies on the state left by the one
// before.
TEST(Activation, WritesItsCompactTaggedForm)
{
    EXPECT_EQ(Activation::activate().to_json(), R"({"type":"activate"})");
    // The quote and the backslash are escaped, while the accented letter stays as plain UTF-8.
    EXPECT_EQ(Activation::open_url("orlith://auth/callback?ticket=\"a\\b\u00e9").to_json(),
              R"({"type":"open_url","url":"orlith://auth/callback?ticket=\"a\\bé"})");
}

TEST(Activation, ReadsOnlyItsTwoVariants)
{
    auto const request = [](std::string_view activation) {
        // Doubled braces are fmt's literal braces; the single pair takes the activation, so the
        // cases need not repeat the envelope.
        return orlith::instance::read_request(fmt::format(R"({{"authentication":[],"activation":{}}})", activation));
    };
    // The tag comes second here: the order of the fields does not matter.
    EXPECT_EQ(request(R"({"url":"x","type":"open_url"})")->activation, Activation::open_url("x"));
    EXPECT_EQ(request(R"({"type":"activate"})")->activation, Activation::activate());
    struct Refused {
        char const* json;
        char const* error;
    };
    Refused const cases[] = {
        {R"({"type":"open_url"})", "missing field `url`"},
        {R"({"type":"activate","url":"x"})", "unknown field `url`"},
        {R"({"type":"open_url","url":"x","extra":1})", "unknown field `extra`"},
        {R"({"type":"quit"})", "unknown variant `quit`"},
        {R"({"url":"x"})", "missing field `type`"},
    };
    for (auto const& c : cases) {
        auto const read = request(c.json);
        ASSERT_FALSE(read) << c.json;
        // Only the beginning is compared, so whatever follows the named field or variant is left
        // open.
        EXPECT_TRUE(read.error().message().starts_with(c.error)) << read.error().message();
    }
}

TEST(ActivationQueue, RefusesAtOnceWhenFullOrClosed)
{
    auto [sender, receiver] = orlith::instance::activation_queue(2);
    int woken = 0;
    receiver.set_waker([&] { ++woken; });
    EXPECT_TRUE(sender.offer(Activation::open_url("1")));
    EXPECT_TRUE(sender.offer(Activation::open_url("2")));
    EXPECT_EQ(sender.offer(Activation::activate()).error(), OfferError::full);
    // Two, not three: the refused offer did not call the waker.
    EXPECT_EQ(woken, 2);
    EXPECT_EQ(receiver.try_receive(), Activation::open_url("1"));
    // Taking one activation freed one place. The order of arrival holds across the refusal: 2
    // comes out before 3.
    EXPECT_TRUE(sender.offer(Activation::open_url("3")));
    EXPECT_EQ(receiver.try_receive(), Activation::open_url("2"));
    EXPECT_EQ(receiver.try_receive(), Activation::open_url("3"));
    EXPECT_EQ(receiver.try_receive(), std::nullopt);
    {
        // Moved into an inner scope, the receiver is destroyed at the closing brace while the
        // sender lives on.
        auto const gone = std::move(receiver);
    }
    EXPECT_EQ(sender.offer(Activation::activate()).error(), OfferError::closed);
}

}  // namespace
