// The transcription request against the stand-in.

#include "audio/transcription.h"

#include <future>

#include <gtest/gtest.h>

#include "audio/wav.h"
#include "testing/service/service.h"

namespace {

using namespace std::chrono_literals;

// A stand-in service on loopback and an HTTP client over the I/O runtime. The speech-turn URL is
// what the realtime endpoint derives from its socket URL.
class Transcription : public ::testing::Test {
protected:
    // The order follows the dependencies: the client is built on the runtime, and the URL needs
    // the origin of a service already started. The route is the standing answer for tests that
    // script none.
    void SetUp() override
    {
        service = standin::Service::start({.seeded_chats = false});
        runtime = api::IoRuntime::start();
        http = api::http_client_builder().value().build(*runtime).value();
        url = *api::Url::parse(service->http_origin() + "/vael/speech-turn");
        service->route("POST", "/vael/speech-turn", [](standin::Exchange const&) {
            return standin::Reply::json(200, R"({"id":"utt_1","text":"Once upon a time"})");
        });
    }

    // Turns the asynchronous call into a blocking one. `call` stays a named local until the result
    // is in, because dropping it would abandon the request.
    [[nodiscard]] audio::Transcription send(std::chrono::milliseconds limit = audio::transcription_limit)
    {
        auto call = audio::transcribe(*http, *url, "id-token-1", body, "voice 1&2", "conv/7", limit);
        std::promise<audio::Transcription> promise;
        auto future = promise.get_future();
        // Captures the promise by reference, which works because this function waits on its future
        // before returning.
        call.on_done([&](audio::Transcription result) { promise.set_value(std::move(result)); });
        return future.get();
    }

    // Sets the reply for a test's request in place of the standing route; without a delay it is
    // given at once.
    void script(standin::Reply reply, std::chrono::milliseconds delay = {})
    {
        service->script("POST", "/vael/speech-turn", standin::Script::respond(std::move(reply), delay));
    }

    // Members are destroyed in reverse order, so the client goes before the runtime it was built
    // on, and the service goes last.
    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<api::Url> url;
    // A tenth of a second of sound at 32000 bytes a second, behind its WAV header.
    std::vector<std::uint8_t> const body = audio::wav(std::vector<std::uint8_t>(3200, 7));
};

TEST_F(Transcription, PostsTheWavWithItsIdsAndTokenAndReadsTheTranscript)
{
    auto const result = send();
    ASSERT_TRUE(result) << result.error().debug();
    EXPECT_EQ(*result, (audio::Utterance{"utt_1", "Once upon a time"}));

    auto const sent = service->requests_to("POST", "/vael/speech-turn");
    // Exactly one request: nothing was sent twice.
    ASSERT_EQ(sent.size(), 1u);
    // The ids contain characters that need escaping: the space becomes +, & becomes %26 and /
    // becomes %2F. A bare & would have ended voice_id early and begun another pair.
    EXPECT_EQ(sent[0].query, "voice_id=voice+1%262&conversation_id=conv%2F7");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer id-token-1");
    EXPECT_EQ(sent[0].header("Content-Type"), "audio/wav");
    EXPECT_EQ(sent[0].body, std::string(body.begin(), body.end()));
}

TEST_F(Transcription, TheTwoStringArrayReadsTheSame)
{
    script(standin::Reply::json(200, R"(["utt_2","And then"])"));
    auto const result = send();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (audio::Utterance{"utt_2", "And then"}));
}

TEST_F(Transcription, ARefusalCarriesTheEnvelopesCodeAndMessage)
{
    // 401 lies outside 200 to 299, so read_transcription takes the body as an error envelope and
    // does not try to read an utterance from it.
    script(standin::Reply::refusal(401, "unauthorized", "Sign in again."));
    auto const result = send();
    ASSERT_FALSE(result);
    // Asserted first, since the lines below dereference the rejection.
    ASSERT_EQ(result.error().kind(), api::ApiError::Kind::Rejected);
    EXPECT_EQ(result.error().rejection()->status, 401);
    EXPECT_EQ(result.error().rejection()->code, "unauthorized");
    EXPECT_EQ(result.error().rejection()->message, "Sign in again.");
}

TEST_F(Transcription, AReplyThatIsNoUtteranceIsADecodeFailure)
{
    // The status passes, so the failure comes from read_utterance, whose message is carried
    // through unchanged; column 14 is the closing brace.
    script(standin::Reply::json(200, R"({"id":"utt_1"})"));
    auto const result = send();
    ASSERT_FALSE(result);
    ASSERT_EQ(result.error().kind(), api::ApiError::Kind::Decode);
    EXPECT_EQ(result.error().decode_error()->message, "missing field `text` at line 1 column 14");
}

TEST_F(Transcription, NoAnswerWithinTheLimitIsATransportFailure)
{
    // The reply is held back far beyond the 200 ms limit, so the thread keeping the limit
    // completes the call first.
    script(standin::Reply::json(200, R"({"id":"late","text":"too late"})"), 3s);
    auto const result = send(200ms);
    ASSERT_FALSE(result);
    ASSERT_EQ(result.error().kind(), api::ApiError::Kind::Transport);
    // The limit is shown in seconds, as 200 / 1000.0, so fractions are kept.
    EXPECT_EQ(result.error().transport_error()->message, "no answer within 0.2 seconds");
}

TEST_F(Transcription, ADroppedConnectionIsATransportFailure)
{
    // No status ever arrives, so the failed exchange becomes a transport error before
    // read_transcription is reached. Only the kind is checked, not the wording.
    service->script("POST", "/vael/speech-turn", standin::Script::drop());
    auto const result = send();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), api::ApiError::Kind::Transport);
}

}  // namespace
