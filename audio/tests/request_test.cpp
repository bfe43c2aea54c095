// The WAV body and reading the transcript record.

#include <cstring>

#include <gtest/gtest.h>

#include "audio/utterance.h"
#include "audio/wav.h"

namespace {

// Reads four bytes, lowest first, without a bounds check: A4 0C 00 00 gives 0x0CA4, which is 3236.
std::uint32_t le32(std::vector<std::uint8_t> const& bytes, std::size_t at)
{
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more shifted
    // by 24 would not fit a signed int.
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
        // The cast wraps at 256, and as 7 is odd all 256 byte values occur before the pattern
        // repeats, so sound copied from the wrong offset would not compare equal.
        sound[i] = static_cast<std::uint8_t>(i * 7);
    }
    auto const body = audio::wav(sound);
    // 44 bytes of header and 3200 of sound. Asserted, because the reads below use fixed offsets.
    ASSERT_EQ(body.size(), 3244u);
    EXPECT_EQ(std::string(body.begin(), body.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: 3244 - 8.
    EXPECT_EQ(le32(body, 4), 3236u);
    EXPECT_EQ(std::string(body.begin() + 8, body.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(body, 16), 16u);
    // Format 1 is uncompressed PCM; the next field is the channel count.
    EXPECT_EQ(le16(body, 20), 1u);
    EXPECT_EQ(le16(body, 22), 1u);
    EXPECT_EQ(le32(body, 24), 16000u);
    // Bytes a second: 16000 samples of 2 bytes each. The next field is those 2 bytes, for one
    // sample of the single channel.
    EXPECT_EQ(le32(body, 28), 32000u);
    EXPECT_EQ(le16(body, 32), 2u);
    EXPECT_EQ(le16(body, 34), 16u);
    EXPECT_EQ(std::string(body.begin() + 36, body.begin() + 40), "data");
    EXPECT_EQ(le32(body, 40), 3200u);
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), body.begin() + 44));

    // 30 seconds at 32000 bytes a second. Lengths above 65535 also show that the size fields use
    // more than their two low bytes.
    auto const longest = audio::wav(std::vector<std::uint8_t>(960000));
    EXPECT_EQ(longest.size(), 960044u);
    EXPECT_EQ(le32(longest, 4), 960036u);
    EXPECT_EQ(le32(longest, 40), 960000u);
}

TEST(Utterance, ReadsTheObjectAndTheTwoStringArray)
{
    audio::Utterance const expected{"utt_1", "Once upon a time"};
    // The object may have its fields in either order, space around it and unknown fields, even one
    // with an `id` nested inside; the array is read by position.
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
    // Columns count from 1 and show where reading stopped. A missing field is noticed at the
    // closing brace, column 10 of the first body, while a duplicate is refused at the end of its
    // second key, column 25, before its value is read.
    for (Case const& c : std::initializer_list<Case>{
             {R"({"id":"a"})", "missing field `text` at line 1 column 10"},
             {R"({"text":"a"})", "missing field `id` at line 1 column 12"},
             {R"({"id":"a","text":"b","id":"c"})", "duplicate field `id` at line 1 column 25"},
             {R"({"id":7,"text":"b"})", "invalid type: integer `7`, expected a string at line 1 column 7"},
             {R"({"id":"a","text":{"t":"b"}})", "invalid type: map, expected a string at line 1 column 17"},
             {R"({"id":"a","text":null})", "invalid type: null, expected a string at line 1 column 21"},
             {R"(["a"])", "invalid length 1, expected struct Utterance with 2 elements at line 1 column 5"},
             {R"(["a","b","c"])", "trailing characters at line 1 column 10"},
             {R"(["a",2])", "invalid type: integer `2`, expected a string at line 1 column 6"},
             {R"("a")", "invalid type: string \"a\", expected struct Utterance at line 1 column 3"},
             {"42", "invalid type: integer `42`, expected struct Utterance at line 1 column 2"},
             {"", "EOF while parsing a value at line 1 column 0"},
             {R"({"id":"a","text":"b"} x)", "trailing characters at line 1 column 22"},
         }) {
        auto const read = audio::read_utterance(c.body);
        ASSERT_FALSE(read) << c.body;
        EXPECT_EQ(read.error(), c.error) << c.body;
    }
    // Only the refusal is checked for these: an object left open, a second object after the first,
    // and a byte, 0xFF, that UTF-8 does not allow.
    for (std::string_view const body : {"{", R"({"id":"a","text":"b"}{})", "{\"id\":\"a\",\"text\":\"\xFF\"}"}) {
        EXPECT_FALSE(audio::read_utterance(body)) << body;
    }
}

}  // namespace
