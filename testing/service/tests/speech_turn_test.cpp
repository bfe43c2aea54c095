/*
 * Posts recordings built in memory to the speech turn and checks the status and, where one is
 * accepted, the sentence that comes back. The recordings are silence of a chosen size, so their
 * length in seconds is known beforehand. One service answers all the cases, and after an accepted
 * one the companion area is read under the service's lock to see that the reply's id was noted
 * there.
 */
#include <gtest/gtest.h>

#include "testing/service/companion_area.h"
#include "testing/service/realtime_area.h"
#include "testing/service/service.h"
#include "testing/service/tests/plain_http.h"

// The speech turn: the transcript says how long the recording lasts, and what is no WAV recording
// or names no voice and conversation is refused.
namespace {

using standin::testing_http::exchange;

// A WAV of 16 kHz 16-bit mono with `data_bytes` of silence, its "data" size as given when set.
std::string wav(std::uint32_t data_bytes, std::optional<std::uint32_t> claimed = std::nullopt)
{
    // Writes a number with its lowest byte first, as WAV wants it: 16000 is 0x3E80, so le(16000,
    // 4) gives 80 3E 00 00.
    auto le = [](std::uint32_t value, int size) {
        std::string out;
        for (int i = 0; i < size; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xff);
        }
        return out;
    };
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36, and then the data.
    std::string out = "RIFF" + le(36 + data_bytes, 4) + "WAVE";
    // After the chunk's size of 16 come PCM, one channel, 16000 samples a second, 32000 bytes a
    // second, 2 bytes a sample and 16 bits.
    out += "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(16000, 4) + le(32000, 4) + le(2, 2) + le(16, 2);
    // A claimed size changes only this header; the silence that follows keeps its true length.
    out += "data" + le(claimed.value_or(data_bytes), 4) + std::string(data_bytes, '\0');
    return out;
}

TEST(SpeechTurn, TheTranscriptSaysHowLongTheWriterSpoke)
{
    auto service = standin::Service::start();
    std::string const origin = service->http_origin();
    auto const port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
    std::string const path = std::string(standin::realtime_path) + "/vael/speech-turn";
    std::string const ids = "?voice_id=voice-1&conversation_id=conv-1";
    // One second is 32,000 bytes, so 960,000 give 30 seconds and 48,000 give 1.5. The body that
    // claims 1,000,000 but holds 64,000 must give 2 and not 31.25. The text is compared only where
    // the status is 200.
    struct Case {
        std::string name;
        std::string target;
        std::string body;
        std::string token;
        int status;
        std::string text;
    } const cases[] = {
        {"thirty seconds", path + ids, wav(960'000), "token-1", 200, "I spoke for 30 seconds."},
        {"a second and a half", path + ids, wav(48'000), "token-1", 200, "I spoke for 1.5 seconds."},
        {"a data size past the body counts what came", path + ids, wav(64'000, 1'000'000), "token-1", 200, "I spoke for 2 seconds."},
        {"no recording", path + ids, "not a wav", "token-1", 400, ""},
        {"no conversation", path + "?voice_id=voice-1", wav(32'000), "token-1", 400, ""},
        {"no sign-in", path + ids, wav(32'000), "", 401, ""},
    };
    for (auto const& c : cases) {
        auto const answer = exchange(port, "POST", c.target, c.body, c.token);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        if (c.status == 200) {
            EXPECT_EQ(answer.json().value("text", ""), c.text) << c.name;
            // Taken once the reply is in, and released at the end of the pass, before the next
            // request is sent.
            auto guard = service->lock();
            EXPECT_EQ(service->area<standin::CompanionArea>().utterances.back(), answer.json().value("id", "")) << "it can be dismissed";
        }
    }
}

}  // namespace
