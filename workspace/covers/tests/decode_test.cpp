// Telling covers apart by their first bytes.

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "workspace/covers/decode.h"

namespace workspace::covers {
namespace {

using vorn::platform::ImageFormat;

// Takes exactly the view's characters, zeros within it included, and adds no terminator.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(CoverDecode, TellsTheFormatFromTheFirstBytesOnly)
{
    struct Case {
        std::string_view bytes;
        std::optional<ImageFormat> format;
    };
    using namespace std::string_view_literals;
    // Each signature stands beside the same one cut short or altered, so a check that reads too
    // little would show. The sv suffix keeps the zeros inside the RIFF cases; built from a plain
    // char pointer, those views would end after "RIFF".
    Case const cases[] = {
        {"\x89PNG"sv, ImageFormat::Png},
        {"\x89PN"sv, std::nullopt},
        {"\xFF\xD8\xFF"sv, ImageFormat::Jpeg},
        {"\xFF\xD8"sv, std::nullopt},
        {"GIF"sv, ImageFormat::Gif},
        {"GIF89a and then nothing of a real header"sv, ImageFormat::Gif},
        {"RIFF\0\0\0\0WEBP"sv, ImageFormat::Webp},
        {"RIFF\0\0\0\0WEB"sv, std::nullopt},
        {"RIFF\0\0\0\0WAVE"sv, std::nullopt},
        {"<svg xmlns='http://www.w3.org/2000/svg'/>"sv, std::nullopt},
        {"BM"sv, std::nullopt},
        {""sv, std::nullopt},
    };
    for (auto const& c : cases) {
        // Cleared for each case, so that the record counts below speak of this one call to decode
        // alone.
        util::log::capture::clear();
        auto const image = decode(bytes(c.bytes));
        ASSERT_EQ(image != nullptr, c.format.has_value()) << c.bytes.size() << " bytes";
        auto const records = util::log::capture::records();
        if (image) {
            EXPECT_EQ(image->format(), *c.format);
            EXPECT_TRUE(std::ranges::equal(image->bytes(), bytes(c.bytes))) << "the bytes are kept unchanged";
            EXPECT_TRUE(records.empty());
        } else {
            // A refused picture leaves exactly one warning, and an accepted one none; the empty
            // input is refused like any other.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].target, "workspace::covers");
            EXPECT_EQ(records[0].level, util::log::Level::warn);
            EXPECT_EQ(records[0].message, "an image is in a format Orlith does not read");
        }
    }
}

// The id follows from the content: two separate decode calls on equal bytes agree. The third text
// has the same length and the same signature, so only the bytes after them can set its id apart.
TEST(CoverDecode, IdenticalBytesGiveTheSameId)
{
    auto const first = decode(bytes("GIF89a-one"));
    auto const again = decode(bytes("GIF89a-one"));
    auto const other = decode(bytes("GIF89a-two"));
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(first->id(), again->id());
    EXPECT_NE(first->id(), other->id());
}

}  // namespace
}  // namespace workspace::covers
