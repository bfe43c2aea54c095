// The browser sign-in: its link, the transfer service's polls and the sealed pass.

#include <gtest/gtest.h>

#include <sodium.h>

#include "access/sign_in.h"
#include "access/tests/support.h"
#include "util/base64.h"

namespace access_proxy::sign_in {
namespace {

using namespace std::chrono_literals;
using testing_support::wait;

// Takes the browser sign-in through its three stages against the test service: starting it from
// the deployment's metadata, polling for the pass, and opening the sealed box. started() gives a
// test a live SignIn, and the failure_of helpers reduce a run to its message or "no failure", so
// outcomes compare as plain strings. Tests steer the service by scripting a reply for a path
// before the request is made, or by changing its state under its lock. The last test skips the
// service's transfer and seals boxes itself.
class SignInTest : public testing_support::Guarded {
protected:
    SignIn started()
    {
        auto sign_in = wait(gate->sign_in(*http, transfer_base()));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is recorded
        // here and the value() call below then throws, which ends the test.
        EXPECT_TRUE(sign_in) << (sign_in ? "" : sign_in.error().message());
        return std::move(sign_in.value());
    }

    std::string failure_of_start()
    {
        auto sign_in = wait(gate->sign_in(*http, transfer_base()));
        return sign_in ? std::string("no failure") : sign_in.error().message();
    }

    std::string failure_of_collect(std::chrono::milliseconds limit = 2s)
    {
        // collect takes the SignIn by value, so every call starts a new one with its own key pair.
        auto pass = wait(SignIn::collect(started(), *http, limit));
        return pass ? std::string("no failure") : pass.error().message();
    }

};

// Nothing is decoded here, so the expected values must be written in their escaped form and the
// test sees the exact escaping.
std::vector<std::pair<std::string, std::string>> query_pairs(api::Url const& url)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string_view query = url.query().value_or("");
    while (!query.empty()) {
        auto const end = query.find('&');
        auto const pair = query.substr(0, end);
        auto const equals = pair.find('=');
        pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        // Without a further "&" the rest becomes empty and ends the loop. For "a=1&b=2" the first
        // round leaves "b=2" and the second leaves nothing.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    }
    return pairs;
}

TEST_F(SignInTest, BuildsTheBrowserLinkAndTheTransferAddress)
{
    auto const sign_in = started();
    auto const head = service->requests_to("HEAD", "/");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head.front().header("cf-access-metadata-request"), "true");

    std::string const& key = sign_in.public_key_text();
    // 32 key bytes make ten groups of three and two bytes over, so 11 groups of four characters
    // with one "=" at the end.
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(key.back(), '=');
    // Only the "=" needs escaping in a query; the other 43 characters are from the URL-safe
    // alphabet.
    std::string escaped_key = key.substr(0, 43) + "%3D";
    std::string const origin = service->https_origin();

    // 19 is the length of "/cdn-cgi/access/cli".
    EXPECT_EQ(sign_in.link().text().substr(0, origin.size() + 19), origin + "/cdn-cgi/access/cli");
    // The return address already holds the escaped key and is then encoded as a whole, so inside
    // redirect_url the key's "%3D" becomes "%253D". Encoding it once only would give back a
    // different address.
    std::string return_address = origin + "/?token=" + escaped_key + "&aud=aud-standin-0001";
    std::string encoded_return;
    util::url::append_form_encoded(encoded_return, return_address);
    EXPECT_EQ(query_pairs(sign_in.link()), (std::vector<std::pair<std::string, std::string>>{
                                               {"token", escaped_key},
                                               {"aud", "aud-standin-0001"},
                                               {"redirect_url", encoded_return},
                                               {"send_org_token", "true"},
                                               {"edge_token_transfer", "true"},
                                               {"close_interstitial", "true"},
                                           }));
    // In the path, unlike in the query, the key keeps its plain "=".
    EXPECT_EQ(sign_in.transfer().text(), origin + "/transfer/" + key);
}

TEST_F(SignInTest, RefusesDeploymentsThatDoNotNameTheirApplication)
{
    // Scripts the next HEAD reply and starts a sign-in against it. No value means the header is
    // left out altogether, which is not the same as an empty one.
    auto const metadata = [&](std::optional<std::string> value) {
        standin::Reply reply = standin::Reply::empty(200);
        if (value) {
            reply.headers.emplace_back("cf-access-metadata", *value);
        }
        service->script("HEAD", "/", standin::Script::respond(reply));
        return failure_of_start();
    };
    auto const claims = [](std::string_view json) {
        return "e30." + util::base64::encode(json, util::base64::Form::UrlSafeNoPadding) + ".sig";
    };
    EXPECT_EQ(metadata(std::nullopt), "the deployment does not say which Access application guards it");
    EXPECT_EQ(metadata("onlyonepiece"), "the deployment does not say which Access application guards it");
    // The header has a claims part, so this gets past the "does not say" check and fails on the
    // "=" in the middle of the base64.
    EXPECT_EQ(metadata("a.b=c.d"), "Cloudflare's answer is not base64");
    EXPECT_EQ(metadata(claims(R"({"hostname":"127.0.0.1"})")), "Cloudflare's answer is not what it sends");
    EXPECT_EQ(metadata(claims(R"({"aud":"a","hostname":"elsewhere.example"})")),
              "Access answered for elsewhere.example, not the deployment");
    // Unknown fields are ignored, and the hostname matches because the test service is reached at
    // 127.0.0.1.
    EXPECT_EQ(metadata(claims(R"({"aud":"a","hostname":"127.0.0.1","extra":[1]})")), "no failure");
    // The claims may also be an array, read by position: aud first, then hostname.
    EXPECT_EQ(metadata(claims(R"(["a","127.0.0.1"])")), "no failure");

    // Nothing is expected to listen on port 1, so the connection itself fails and no answer is
    // ever read.
    auto const nowhere = std::make_shared<Gate>(*api::Url::parse("https://127.0.0.1:1/"));
    auto unreachable = wait(nowhere->sign_in(*http, transfer_base()));
    ASSERT_FALSE(unreachable);
    EXPECT_EQ(unreachable.error().message(), "Cloudflare could not be reached");
}

TEST_F(SignInTest, CollectsAndOpensThePassSealedForThisSignIn)
{
    auto sign_in = started();
    // The token is copied out while the lock is held, so the comparison below needs no further
    // access to the service's state.
    std::string const token = [&] {
        auto lock = service->lock();
        area().sign_in(area().issue_pass(from_now(1h)));
        return *area().handed;
    }();
    auto pass = wait(SignIn::collect(std::move(sign_in), *http, 2s));
    ASSERT_TRUE(pass) << pass.error().message();
    EXPECT_EQ(pass->token(), token);
}

TEST_F(SignInTest, PollsAgainUntilTheWriterSignsInOrTenPollsPassed)
{
    // Nobody signs in, so collect goes on until transfer_attempts is used up; the service has then
    // noted one key for each of the ten polls.
    EXPECT_EQ(failure_of_collect(), "the writer did not sign in in time");
    auto lock = service->lock();
    EXPECT_EQ(area().polled_keys.size(), 10u);
}

TEST_F(SignInTest, APollWhoseTimeRunsOutIsRepeated)
{
    auto sign_in = started();
    // The scripted reply takes 1500 ms while each poll may last 300 ms, so the first poll must
    // time out and the pass can only come from a later one. The path is known only once the
    // sign-in has started, as it contains the public key.
    service->script("GET", std::string(sign_in.transfer().path()),
                    standin::Script::respond(standin::Reply::empty(404), 1500ms));
    {
        auto lock = service->lock();
        area().sign_in(area().issue_pass(from_now(1h)));
    }
    auto pass = wait(SignIn::collect(std::move(sign_in), *http, 300ms));
    ASSERT_TRUE(pass) << pass.error().message();
}

TEST_F(SignInTest, TransferRepliesThatEndTheCollection)
{
    // Each reply needs a fresh sign-in, because collect uses up the SignIn and the scripted path
    // belongs to that one key.
    auto const reply_to_poll = [&](standin::Reply reply) {
        auto sign_in = started();
        service->script("GET", std::string(sign_in.transfer().path()), standin::Script::respond(std::move(reply)));
        auto pass = wait(SignIn::collect(std::move(sign_in), *http, 2s));
        return pass ? std::string("no failure") : pass.error().message();
    };
    EXPECT_EQ(reply_to_poll(standin::Reply::empty(503)), "the transfer service refused (HTTP 503 Service Unavailable)");
    // The body is valid base64, so what fails is the missing key header.
    EXPECT_EQ(reply_to_poll(standin::Reply{200, "AAAA", {}}), "the transfer service named no key of its own");
    std::vector<std::uint8_t> const short_key(31, 7);
    auto const key_header = [](std::vector<std::uint8_t> const& key) {
        return standin::Headers{{"service-public-key", util::base64::encode(key, util::base64::Form::UrlSafe)}};
    };
    EXPECT_EQ(reply_to_poll(standin::Reply{200, "AAAA", key_header(short_key)}),
              "the transfer service's key is 31 bytes, not 32");
    std::vector<std::uint8_t> const key(32, 7);
    // The key now has the right length, so the body is what fails. It is decoded before any
    // attempt to open it, so the key's bytes do not matter here.
    EXPECT_EQ(reply_to_poll(standin::Reply{200, "not base64!", key_header(key)}),
              "Cloudflare's answer is not base64");
}

TEST_F(SignInTest, OpensOnlyAnIntactBox)
{
    auto sign_in = started();
    // sodium_init returns 1 when the library was already initialised, as it may be by the sign-in
    // above, so only a negative result is a failure.
    ASSERT_EQ(sodium_init() >= 0, true);
    // The transfer service's side, sealing for this sign-in's public key.
    auto const client_key = util::base64::decode(sign_in.public_key_text(), util::base64::Form::UrlSafe).value();
    std::array<std::uint8_t, 32> service_public{};
    std::array<std::uint8_t, 32> service_secret{};
    crypto_box_keypair(service_public.data(), service_secret.data());
    // Box encryption derives the same shared key from either side: here from the service's secret
    // key and the client's public key, in open() from the client's secret key and the service's
    // public key.
    auto const seal = [&](std::string_view plaintext) {
        // The layout is 24 bytes of nonce, a 16-byte tag, then ciphertext as long as the
        // plaintext. The random nonce is written first, since the sealing call reads it from the
        // front of the same buffer.
        std::vector<std::uint8_t> sealed(24 + 16 + plaintext.size());
        randombytes_buf(sealed.data(), 24);
        EXPECT_EQ(crypto_box_easy(sealed.data() + 24, reinterpret_cast<std::uint8_t const*>(plaintext.data()),
                                  plaintext.size(), sealed.data(), client_key.data(), service_secret.data()),
                  0);
        return sealed;
    };
    auto const open = [&](std::vector<std::uint8_t> const& sealed) {
        auto pass = sign_in.open(sealed, service_public);
        return pass ? std::string("opened") : pass.error().message();
    };

    std::string const good = R"({"app_token":"e30.eyJleHAiOjQxMDI0NDQ4MDB9.sig"})";
    EXPECT_EQ(open(seal(good)), "opened");
    // Only a missing part of the nonce counts as too short. 24 bytes leave an empty box and 39
    // leave 15 bytes, one less than the tag, and both are reported as a box that did not open.
    EXPECT_EQ(open(std::vector<std::uint8_t>(23)), "the sealed pass is too short");
    EXPECT_EQ(open(std::vector<std::uint8_t>(24)), "the sealed pass did not open");
    EXPECT_EQ(open(std::vector<std::uint8_t>(39)), "the sealed pass did not open");
    auto flipped = seal(good);
    // The ciphertext starts at byte 40, so this changes its sixth byte. One flipped bit makes the
    // tag check fail, and no altered text comes out.
    flipped[45] ^= 0x01;
    EXPECT_EQ(open(flipped), "the sealed pass did not open");
    // This box opens properly; its content is what fails, as an empty array holds no app_token.
    EXPECT_EQ(open(seal("[]")), "Cloudflare's answer is not what it sends");

    // Both the box and its JSON are good here, and the token itself is refused. The pass's own
    // error is kept as the source, so the alternate format prints it after the sign-in's message.
    auto no_claims = sign_in.open(seal(R"({"app_token":"nodots"})"), service_public);
    ASSERT_FALSE(no_claims);
    EXPECT_EQ(fmt::format("{:#}", no_claims.error().to_error()), "Access handed over no pass: the token has no claims");
}

}  // namespace
}  // namespace access_proxy::sign_in
