// Reading a file for the chat: what each name and content gives, the limits at their edges, the
// preview's size, and the paths that are not regular files, each read from a real file.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "api/json/writer.h"
#include "vorn/assets/image_bytes.h"
#include "vorn/scene/decoders/png_encoder.h"
#include "workspace/chat/attachments/attachments.h"
#include "workspace/chat/attachments/file_types.h"
#include "workspace/chat/attachments/read_file.h"

namespace workspace::chat::attachments {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so a missing picture shows up only later, as
// a failed decode.
std::vector<std::uint8_t> file_bytes(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A JPEG of 64 × 48 kept beside the tests.
std::vector<std::uint8_t> const& jpeg()
{
    // Read once and shared by the tests in this process. The path is relative, so the tests depend
    // on the working directory they are started from.
    static std::vector<std::uint8_t> const bytes = file_bytes("chat/attachments/tests/data/picture.jpg");
    return bytes;
}

// Four bytes per pixel, all 0x80, so the picture is a half-transparent grey. A failed encode
// throws from value() and fails the test.
std::vector<std::uint8_t> png(std::uint32_t width, std::uint32_t height)
{
    vorn::ImageFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(std::size_t(width) * height * 4, 0x80);
    return vorn::encode_png(frame).value();
}

// Gives each test a folder of its own. The process id and the test's name in the folder name keep
// tests that run at the same time in separate processes apart.
class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / fmt::format("chat-attachments-{}-{}", ::getpid(),
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(std::string const& name, std::vector<std::uint8_t> const& bytes) const
    {
        fs::path const path = folder / name;
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before the path is handed back for reading.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    fs::path write(std::string const& name, std::string_view text) const
    {
        return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    fs::path folder;
};

TEST_F(ReadFileTest, NamesAndContentsDecideWhatIsAccepted)
{
    struct Case {
        std::string name;
        std::vector<std::uint8_t> content;
        // The MIME type of an accepted file, else the error line.
        std::string outcome;
        bool preview = false;
    };
    std::vector<std::uint8_t> const text{'h', 'i'};
    // The name picks the type and the content only has to decode, so a JPEG called
    // "jpeg-inside.png" is accepted as image/png. Text in a .docx passes because only pictures
    // have their content checked. An empty file is accepted as well.
    Case const cases[] = {
        {"notes.xyz", text, "notes.xyz: Unsupported file type: .xyz"},
        {"notes.Pages", text, "notes.Pages: Unsupported file type: .pages"},
        {"README", text, "README: Unsupported file type: unknown"},
        {".profile", text, ".profile: Unsupported file type: unknown"},
        {"draft.", text, "draft.: Unsupported file type: ."},
        {"Photo.JPG", jpeg(), "image/jpeg", true},
        {"scan.jpeg", jpeg(), "image/jpeg", true},
        {"page.htm", text, "text/html"},
        {"page.html", text, "text/html"},
        {"page.xhtml", text, "application/xhtml+xml"},
        {"chapter.MD", text, "text/markdown"},
        {"table.csv", text, "text/csv"},
        {"brief.docx", text, "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"not-a-picture.png", text, "not-a-picture.png: Failed to process image"},
        {"svg-text.png", std::vector<std::uint8_t>{'<', 's', 'v', 'g', '>'}, "svg-text.png: Failed to process image"},
        {"jpeg-inside.png", jpeg(), "image/png", true},
        {"empty.txt", {}, "text/plain"},
    };
    for (auto const& c : cases) {
        auto const read = attachments::read(write(c.name, c.content));
        // The colon tells the two kinds of outcome apart: an error line has one after the file
        // name, and a MIME type has none.
        if (!c.outcome.contains(':')) {
            ASSERT_TRUE(read) << c.name << ": " << read.error();
            EXPECT_EQ(read->mime, c.outcome) << c.name;
            // The name keeps its own case, as in "Photo.JPG", although the lookup uses the
            // lower-cased extension.
            EXPECT_EQ(read->name.view(), c.name);
            EXPECT_EQ(*read->bytes, c.content) << c.name;
            EXPECT_EQ(read->preview != nullptr, c.preview) << c.name;
        } else {
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error(), c.outcome);
        }
    }
}

// Checks both sides of the edge: for a picture 10,485,760 bytes are accepted and 10,485,761 are
// refused. The messages also show the two wordings, one for images and one for other files.
TEST_F(ReadFileTest, ALimitIsAcceptedExactlyAndRefusedOneByteAbove)
{
    struct Case {
        std::string name;
        std::uint64_t size;
        std::string refusal;  // empty: accepted
    };
    Case const cases[] = {
        {"full.jpg", 10 * mebibyte, ""},
        {"over.jpg", 10 * mebibyte + 1, "over.jpg: Image exceeds 10MB limit"},
        {"full.pdf", 20 * mebibyte, ""},
        {"over.pdf", 20 * mebibyte + 1, "over.pdf: File exceeds 20MB limit"},
        {"over.md", 5 * mebibyte + 1, "over.md: File exceeds 5MB limit"},
    };
    for (auto const& c : cases) {
        // A picture stays a picture with zero bytes after its end.
        std::vector<std::uint8_t> content = c.name.ends_with(".jpg") ? jpeg() : std::vector<std::uint8_t>{};
        // Pads with zero bytes up to the wanted size. The real JPEG at the front matters for
        // "full.jpg", which must still decode; the files that are too large are refused before any
        // decoding.
        content.resize(c.size);
        auto const read = attachments::read(write(c.name, content));
        if (c.refusal.empty()) {
            ASSERT_TRUE(read) << c.name << ": " << read.error();
            EXPECT_EQ(read->size(), c.size);
        } else {
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error(), c.refusal);
        }
    }
}

// A FIFO or a device passes a size check as empty and then blocks or never ends: only regular
// files are read, links followed.
TEST_F(ReadFileTest, OnlyRegularFilesAreReadLinksFollowed)
{
    // The names here end in accepted extensions, so the type lookup passes and the refusal has to
    // come from the check on the kind of file.
    fs::path const fifo = folder / "pipe.md";
    // Nothing ever opens the other end of this pipe, so a blocking open would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link leads to a device that yields zero bytes without end; following links must not turn
    // it into a readable file.
    fs::create_symlink("/dev/zero", folder / "zero.txt");
    fs::create_directory(folder / "folder.md");
    fs::path const real = write("real.txt", "kept");
    fs::create_symlink(real, folder / "link.txt");

    // The pipe, the device, the folder and the missing file share one message, because the
    // particular reason goes only to the log.
    EXPECT_EQ(attachments::read(fifo).error(), "pipe.md: Failed to read file");
    EXPECT_EQ(attachments::read(folder / "zero.txt").error(), "zero.txt: Failed to read file");
    EXPECT_EQ(attachments::read(folder / "folder.md").error(), "folder.md: Failed to read file");
    EXPECT_EQ(attachments::read(folder / "gone.md").error(), "gone.md: Failed to read file");
    auto const linked = attachments::read(folder / "link.txt");
    ASSERT_TRUE(linked);
    // The card's name comes from the link, while the content comes from the file it points to.
    EXPECT_EQ(linked->name.view(), "link.txt");
    EXPECT_EQ(std::string(linked->bytes->begin(), linked->bytes->end()), "kept");
}

TEST_F(ReadFileTest, PreviewsFitTheSquareWithTheirAspectKept)
{
    struct Case {
        std::uint32_t width, height, preview_width, preview_height;
    };
    // Covers tall, wide, enlarged, unchanged and extreme shapes. For 400 × 100 the ratio is
    // min(0.4, 1.6) = 0.4, giving 160 × 40; for 40 × 20 it is min(4, 8) = 4, giving 160 × 80.
    Case const cases[] = {
        {100, 400, 40, 160}, {400, 100, 160, 40}, {40, 20, 160, 80}, {160, 160, 160, 160}, {5000, 1, 160, 1}, {1, 1, 160, 160},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(preview_size(c.width, c.height), std::pair(c.preview_width, c.preview_height)) << c.width << "x" << c.height;
    }
    // One picture that shrinks and one that grows go through the whole path of reading, decoding,
    // resampling and encoding.
    for (auto const& c : {cases[0], cases[2]}) {
        auto const read = attachments::read(write(fmt::format("{}x{}.png", c.width, c.height), png(c.width, c.height)));
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->preview);
        EXPECT_EQ(read->preview->format(), vorn::platform::ImageFormat::Png);
        // Decodes the preview again, so the size checked is that of the encoded PNG and not just
        // the computed one.
        auto const decoded = vorn::decode_raster_bytes(read->preview->bytes(), "a preview").value();
        EXPECT_EQ(decoded->frame(0).width, c.preview_width);
        EXPECT_EQ(decoded->frame(0).height, c.preview_height);
    }
}

// The bytes C3 A9 are a valid UTF-8 letter and stay as they are. The byte FF never occurs in UTF-8
// and becomes EF BF BD, the replacement character.
TEST_F(ReadFileTest, NamesOfPathsWithoutAFinalName)
{
    EXPECT_EQ(attachment_name("/"), "attachment");
    EXPECT_EQ(attachment_name("/tmp/.."), "attachment");
    EXPECT_EQ(attachment_name("/tmp/caf\xC3\xA9.md"), "caf\xC3\xA9.md");
    EXPECT_EQ(attachment_name("/tmp/bad\xFF.md"), "bad\xEF\xBF\xBD.md");
    // Without a final name there is no extension, so the refusal comes before anything is opened.
    EXPECT_EQ(attachments::read("/").error(), "attachment: Unsupported file type: unknown");
}

TEST(FileTypes, ThirteenRowsInTheirOrder)
{
    ASSERT_EQ(file_types().size(), 13u);
    EXPECT_EQ(file_types().front().mime, "image/jpeg");
    EXPECT_EQ(file_types().back().mime, "text/csv");
    // The four pictures are the JPEG, PNG, GIF and WebP rows.
    EXPECT_EQ(std::ranges::count_if(file_types(), &FileType::image), 4);
}

TEST(SizeText, EachUnitAtItsEdges)
{
    struct Case {
        std::uint64_t bytes;
        char const* text;
    };
    // The unit changes at the exact byte count, not at the rounded text: 1,048,575 bytes are
    // 1023.999 KB, shown as 1024.00 KB, and one byte more is 1.00 MB.
    Case const cases[] = {
        {0, "0 B"},           {512, "512 B"},           {1023, "1023 B"},          {1024, "1.00 KB"},
        {1536, "1.50 KB"},    {1048575, "1024.00 KB"},  {1048576, "1.00 MB"},      {12949258, "12.35 MB"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(size_text(c.bytes), c.text) << c.bytes;
    }
}

// Builds a file without touching the disk; every byte has the value 7, which the encoding check
// further down relies on.
ReadFile file_of(std::string name, std::size_t size)
{
    return {util::SharedString(name), "application/pdf", std::make_shared<std::vector<std::uint8_t> const>(size, 7), nullptr};
}

TEST(AttachmentsRecord, FilesAndQuotesShareOneCounterAndFailuresTakeNoId)
{
    Attachments attachments;
    // The expected ids are 0 for a.pdf, 1 for c.pdf, 2 for the quote and 3 for d.pdf. Neither the
    // refused b.pdf nor the blank quote uses one up.
    attachments.add({file_of("a.pdf", 1), std::unexpected(std::string("b.pdf: File exceeds 20MB limit")), file_of("c.pdf", 1)});
    EXPECT_FALSE(attachments.quote(" \n\t ", 2)) << "white space alone is no quote";
    EXPECT_TRUE(attachments.quote("  the tide turned  ", 4));
    attachments.add({file_of("d.pdf", 1)});
    ASSERT_EQ(attachments.files.size(), 3u);
    EXPECT_EQ(attachments.files[0].id, 0u);
    EXPECT_EQ(attachments.files[1].id, 1u);
    EXPECT_EQ(attachments.files[2].id, 3u);
    ASSERT_EQ(attachments.quotes.size(), 1u);
    EXPECT_EQ(attachments.quotes[0].id, 2u);
    EXPECT_EQ(attachments.quotes[0].text.view(), "the tide turned");
    EXPECT_EQ(attachments.errors.size(), 1u);

    auto const items = attachments.context_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "the tide turned");
    EXPECT_EQ(items[0].source_page, 4u);

    // One id space covers both lists: 2 removes the quote, 1 removes c.pdf, and 99 belongs to
    // nothing and changes nothing. The remaining files keep their ids, 0 and 3.
    attachments.remove(2);
    attachments.remove(1);
    attachments.remove(99);
    EXPECT_TRUE(attachments.quotes.empty());
    ASSERT_EQ(attachments.files.size(), 2u);
    EXPECT_EQ(attachments.files[1].id, 3u);
}

TEST(AttachmentsRecord, TheEstimateCountsEncodedBytesWithoutEncoding)
{
    realtime::chat::ChatRequest request;
    request.message = "Read these.";
    std::vector<Attachment> const none;
    std::uint64_t const bare = upload_estimate(request, none);
    std::vector<Attachment> const two{{0, file_of("a.pdf", 3)}, {1, file_of("b.pdf", 4)}};
    std::uint64_t const with = upload_estimate(request, two);
    // The same request with empty contents gives the size of everything except the encoded bytes.
    // Base64 turns each started group of 3 bytes into 4 characters, so 3 and 4 bytes add 4 and 8.
    realtime::chat::ChatRequest placeholders = request;
    placeholders.files = {{"a.pdf", "application/pdf", ""}, {"b.pdf", "application/pdf", ""}};
    EXPECT_EQ(with, api::json::write_json(placeholders).value().size() + 4 + 8) << "3 bytes are 4 characters, 4 bytes are 8";
    EXPECT_LT(bare, with);
    // Three bytes of 7 split into the six-bit values 1, 48, 28 and 7, which are the letters B, w,
    // c and H.
    EXPECT_EQ(two[0].file.encode().content_base64, "BwcH");
}

}  // namespace
}  // namespace workspace::chat::attachments
