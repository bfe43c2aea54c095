#include <cstring>

#include <gtest/gtest.h>

#include "audio/utterance.h"
#include "audio/wav.h"

namespace {

std::uint32_t le32(std::vector<std::uint8_t> const& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t le16(std::vector<std::uint8_t> const& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

TEST(Wav, TheHeaderDescribesSixteenKilohertzMonoPcmAndTheSoundFollows)
{
    std::vector<std::uint8_t> sound(3200);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        sound[i] = static_cast<std::uint8_t>(i * 7);
    }
    auto const body = audio::wav(sound);
    ASSERT_EQ(body.size(), 3244u);
    EXPECT_EQ(std::string(body.begin(), body.begin() + 4), "RIFF");
    EXPECT_EQ(le32(body, 4), 3236u);
    EXPECT_EQ(std::string(body.begin() + 8, body.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(body, 16), 16u);
    EXPECT_EQ(le16(body, 20), 1u);
    EXPECT_EQ(le16(body, 22), 1u);
    EXPECT_EQ(le32(body, 24), 16000u);
    EXPECT_EQ(le32(body, 28), 32000u);
    EXPECT_EQ(le16(body, 32), 2u);
    EXPECT_EQ(le16(body, 34), 16u);
    EXPECT_EQ(std::string(body.begin() + 36, body.begin() + 40), "data");
    EXPECT_EQ(le32(body, 40), 3200u);
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), body.begin() + 44));

    auto const longest = audio::wav(std::vector<std::uint8_t>(960000));
    EXPECT_EQ(longest.size(), 960044u);
    EXPECT_EQ(le32(longest, 4), 960036u);
    EXPECT_EQ(le32(longest, 40), 960000u);
}

TEST(Utterance, ReadsTheObjectAndTheTwoStringArray)
{
    audio::Utterance const expected{"utt_1", "Once upon a time"};
    for (std::string_view const body : {
             R"({"id":"utt_1","text":"Once upon a time"})",
             R"( {"text":"Once upon a time","confidence":0.9,"words":[{"id":1}],"id":"utt_1"} )",
             R"(["utt_1","Once upon a time"])",
             "\n[\"utt_1\", \"Once upon a time\"]\n",
         }) {
        auto const read = audio::read_utterance(body);
        ASSERT_TRUE(read) << body << ": " << read.error();
        EXPECT_EQ(*read, expected);
    }
}

TEST(Utterance, AnythingElseIsADecodeFailureThatSaysWhy)
{
    struct Case {
        std::string_view body;
        std::string_view error;
    };
    for (Case const& c : std::initializer_list<Case>{
             {R"({"id":"a"})", "the field \"text\" is missing"},
             {R"({"text":"a"})", "the field \"id\" is missing"},
             {R"({"id":"a","text":"b","id":"c"})", "the field \"id\" appears twice"},
             {R"({"id":7,"text":"b"})", "the field \"id\" is not a string"},
             {R"({"id":"a","text":{"t":"b"}})", "the field \"text\" is not a string"},
             {R"({"id":"a","text":null})", "the field \"text\" is not a string"},
             {R"(["a"])", "the reply's array does not have two items"},
             {R"(["a","b","c"])", "the reply's array has more than two items"},
             {R"(["a",2])", "the reply's array holds a number, not a string"},
             {R"("a")", "the reply is a string, not an object"},
             {"42", "the reply is a number, not an object"},
         }) {
        auto const read = audio::read_utterance(c.body);
        ASSERT_FALSE(read) << c.body;
        EXPECT_EQ(read.error(), c.error) << c.body;
    }
    for (std::string_view const body : {"", "{", R"({"id":"a","text":"b"} x)", R"({"id":"a","text":"b"}{})",
                                        "{\"id\":\"a\",\"text\":\"\xFF\"}"}) {
        auto const read = audio::read_utterance(body);
        ASSERT_FALSE(read) << body;
        EXPECT_TRUE(read.error().starts_with("the reply is not JSON")) << read.error();
    }
}

}  // namespace
