// The clipboard format, its text hash, URI lists and the memory clipboard.

#include <gtest/gtest.h>

#include <map>

#include "util/seahash.h"
#include "vorn/clipboard/clipboard_format.h"
#include "vorn/clipboard/memory_clipboard.h"
#include "vorn/clipboard/uri_list.h"

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the encoder and the decoder against each other through a map-backed clipboard, so that a
// test can add, damage or withhold single flavors between writing and reading. Flavor names are
// spelled out as literals instead of using the header's constants, so a changed constant fails
// here. The URI list functions and the in-process clipboard are exercised directly at the end.
Bytes bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A clipboard holding exactly the given flavors, as another program or the window system offers it.
struct FakeClipboard {
    std::map<std::string, Bytes, std::less<>> data;

    explicit FakeClipboard(std::vector<ClipboardFlavor> const& flavors)
    {
        for (auto const& flavor : flavors) {
            // A later flavor of the same type replaces an earlier one. The map also sorts by name,
            // so types are offered in that order and not in the order they were written.
            data[flavor.type] = flavor.bytes;
        }
    }

    ClipboardOffer offer() const
    {
        ClipboardOffer offer;
        for (auto const& [type, _] : data) {
            offer.types.push_back(type);
        }
        // The function holds a pointer to this object, so the offer must not be used after the
        // clipboard is gone.
        offer.data_for_type = [this](std::string_view type) -> std::optional<Bytes> {
            auto const it = data.find(type);
            if (it == data.end()) {
                return std::nullopt;
            }
            return it->second;
        };
        return offer;
    }

    std::optional<ClipboardItem> read() const { return decode_clipboard_offer(offer()); }
};

// Keeps the encoder's order, so comparing the result checks the order of the flavors as well as
// their names.
std::vector<std::string> types_of(std::vector<ClipboardFlavor> const& flavors)
{
    std::vector<std::string> types;
    for (auto const& flavor : flavors) {
        types.push_back(flavor.type);
    }
    return types;
}

TEST(ClipboardTextHash, IsSeaHashOfTheTextAndOneFFByteMostSignificantFirst)
{
    auto const hash = clipboard_text_hash("to be or not to be");
    Bytes with_terminator = bytes("to be or not to be");
    with_terminator.push_back(0xFF);
    std::uint64_t const expected = util::seahash(with_terminator);
    std::uint64_t read = 0;
    for (auto byte : hash) {
        // Rebuilds the number by moving earlier bytes up: 0x01 then 0x02 gives 0x0102. It equals
        // the hash only if the most significant byte came first.
        read = (read << 8) | byte;
    }
    EXPECT_EQ(read, expected);
    // Rules out a function that ignores its input.
    EXPECT_NE(clipboard_text_hash("a"), clipboard_text_hash("b"));
}

TEST(ClipboardFormat, TextWithMetadataRoundTripsAsExactlyThreeTypes)
{
    // The "ö" takes two bytes in UTF-8, so the round trip covers more than ASCII.
    ClipboardString const copied{"Hello, wörld", R"({"slice":[1,2]})"};
    auto const flavors = encode_clipboard_item(ClipboardItem{{copied}});
    EXPECT_EQ(types_of(flavors), (std::vector<std::string>{"UTF8_STRING", "ardo-text-hash", "ardo-metadata"}));
    // An empty optional never equals an item, so this also proves that something was read.
    EXPECT_EQ(FakeClipboard(flavors).read(), ClipboardItem{{copied}});

    // Plain text is the string type alone.
    auto const plain = encode_clipboard_item(ClipboardItem{{ClipboardString{"plain", std::nullopt}}});
    EXPECT_EQ(types_of(plain), std::vector<std::string>{"UTF8_STRING"});
}

TEST(ClipboardFormat, MetadataIsKeptOnlyWhenAWellFormedHashMatchesTheText)
{
    auto const good_hash = clipboard_text_hash("text");
    Bytes const hash8(good_hash.begin(), good_hash.end());
    // Both wrong lengths are cut from or added to the matching hash, so length is their one flaw.
    // The first eight bytes of the longer one still match, and only the size check turns it down.
    Bytes hash7 = hash8;
    hash7.pop_back();
    Bytes hash9 = hash8;
    hash9.push_back(0);
    auto const other = clipboard_text_hash("other text");
    Bytes const mismatching(other.begin(), other.end());

    struct Case {
        char const* name;
        std::optional<Bytes> hash;
        std::optional<Bytes> metadata;
        bool kept;
    };
    // Each failing case breaks one condition or leaves a flavor out. In the UTF-8 case the hash
    // matches, but 0xC3 opens a two-byte sequence and 0x28 cannot continue it, so the metadata
    // alone is refused.
    Case const cases[] = {
        {"matching", hash8, bytes("{}"), true},
        {"text copied elsewhere, no private types", std::nullopt, std::nullopt, false},
        {"hash of 7 bytes", hash7, bytes("{}"), false},
        {"hash of 9 bytes", hash9, bytes("{}"), false},
        {"hash of another text (the text was replaced)", mismatching, bytes("{}"), false},
        {"metadata not UTF-8", hash8, Bytes{'{', 0xC3, 0x28, '}'}, false},
        {"hash without metadata", hash8, std::nullopt, false},
    };
    for (auto const& c : cases) {
        std::vector<ClipboardFlavor> flavors{{"UTF8_STRING", bytes("text")}};
        if (c.hash) {
            flavors.push_back({"ardo-text-hash", *c.hash});
        }
        if (c.metadata) {
            flavors.push_back({"ardo-metadata", *c.metadata});
        }
        auto const read = FakeClipboard(flavors).read();
        ASSERT_TRUE(read) << c.name;
        ClipboardString const expected{"text", c.kept ? std::optional<std::string>("{}") : std::nullopt};
        // The text is expected in every case, since a bad hash or bad metadata costs only the
        // metadata.
        EXPECT_EQ(*read, ClipboardItem{{expected}}) << c.name;
    }
}

TEST(ClipboardFormat, InvalidUtf8TextReadsWithReplacementsAndKeepsMetadataOnlyForTheDecodedText)
{
    // 0xFF can start no sequence, and 0xE2 0x82 is a three-byte sequence cut short.
    Bytes const bad{'a', 0xFF, 'b', 0xE2, 0x82};
    // Each malformed byte gets its own U+FFFD, so the cut sequence yields two and the five bytes
    // become eleven. The literal is split before "b" because a hex escape would take that letter
    // as another digit.
    std::string const decoded = "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD";
    auto const hash_of_decoded = clipboard_text_hash(decoded);
    auto const hash_of_raw = clipboard_text_hash(std::string(bad.begin(), bad.end()));

    auto const read_with = [&](std::array<std::uint8_t, 8> const& hash) {
        return FakeClipboard({{"UTF8_STRING", bad}, {"ardo-text-hash", {hash.begin(), hash.end()}},
                              {"ardo-metadata", bytes("m")}})
            .read();
    };
    // The reader hashes the decoded text, so a hash over the raw bytes does not match and "m" is
    // dropped.
    EXPECT_EQ(read_with(hash_of_raw), (ClipboardItem{{ClipboardString{decoded, std::nullopt}}}));
    EXPECT_EQ(read_with(hash_of_decoded), (ClipboardItem{{ClipboardString{decoded, "m"}}}));
}

TEST(ClipboardFormat, ReadPrecedenceIsFilesThenTextThenTheFirstImageFormat)
{
    // The first bytes of a file are enough, because the decoder takes the format from the type
    // name and does not look into the data.
    Bytes const png{0x89, 'P', 'N', 'G'};
    Bytes const tiff{'I', 'I', 42, 0};
    EXPECT_EQ(FakeClipboard({{"image/tiff", tiff}, {"image/png", png}}).read(),
              (ClipboardItem{{Image{ImageFormat::Png, png}}}));
    EXPECT_EQ(FakeClipboard({{"image/png", png}, {"UTF8_STRING", bytes("caption")}}).read(),
              (ClipboardItem{{ClipboardString{"caption", std::nullopt}}}));

    auto const files = FakeClipboard({{"text/uri-list", bytes("file:///home/me/a%20b.txt\r\nfile:///tmp/c\r\n")},
                                      {"UTF8_STRING", bytes("a b.txt")},
                                      {"image/png", png}})
                           .read();
    // The escaped space is decoded and the text follows the files; the PNG is left out, because
    // images are tried only when neither files nor text are found.
    EXPECT_EQ(files, (ClipboardItem{{ExternalPaths{{"/home/me/a b.txt", "/tmp/c"}},
                                     ClipboardString{"a b.txt", std::nullopt}}}));

    // A URI list naming no local file does not hide the text beside it.
    EXPECT_EQ(FakeClipboard({{"text/uri-list", bytes("https://example.org/\r\n")}, {"UTF8_STRING", bytes("t")}})
                  .read(),
              (ClipboardItem{{ClipboardString{"t", std::nullopt}}}));
    EXPECT_EQ(FakeClipboard({}).read(), std::nullopt);
    // A type the clipboard lists but then cannot deliver falls through to the next rule.
    FakeClipboard listed_only({{"UTF8_STRING", bytes("gone")}, {"image/gif", bytes("GIF89a")}});
    // The offer points into listed_only, which is a named variable so that it outlives the offer.
    auto offer = listed_only.offer();
    // A copy of the original function is needed: a wrapper that called offer.data_for_type itself
    // would end up calling itself once it is assigned below.
    auto const fetch = offer.data_for_type;
    offer.data_for_type = [fetch](std::string_view type) -> std::optional<Bytes> {
        if (type == "UTF8_STRING") {
            return std::nullopt;
        }
        return fetch(type);
    };
    EXPECT_EQ(decode_clipboard_offer(offer), (ClipboardItem{{Image{ImageFormat::Gif, bytes("GIF89a")}}}));
}

TEST(ClipboardFormat, WritingSeveralEntriesOrOnlyFilesNeverLeavesAnEmptyOrStaleClipboard)
{
    // Texts are joined, with the metadata of the first text that has some.
    auto const joined = encode_clipboard_item(ClipboardItem{
        {ClipboardString{"a", "meta-a"}, Image{ImageFormat::Png, {1}}, ClipboardString{"b", "meta-b"}}});
    // "meta-a" survives reading only because the hash was taken over the joined "ab". The image
    // and "meta-b" are not written.
    EXPECT_EQ(FakeClipboard(joined).read(), (ClipboardItem{{ClipboardString{"ab", "meta-a"}}}));

    // Two images keep the first one rather than wiping the clipboard to an empty text.
    auto const images =
        encode_clipboard_item(ClipboardItem{{Image{ImageFormat::Jpeg, {1, 2}}, Image{ImageFormat::Png, {3}}}});
    // The order within the item decides here, not the reader's preference for PNG, because only
    // one image is written.
    EXPECT_EQ(FakeClipboard(images).read(), (ClipboardItem{{Image{ImageFormat::Jpeg, {1, 2}}}}));

    // A lone file list is written (as URIs and as text), so the clipboard is replaced.
    auto const files = encode_clipboard_item(ClipboardItem{{ExternalPaths{{"/tmp/one file", "/tmp/two"}}}});
    EXPECT_EQ(types_of(files), (std::vector<std::string>{"text/uri-list", "UTF8_STRING"}));
    // The item read back has one entry more than the one written: the text flavor meant for
    // plain-text readers returns as a second entry.
    EXPECT_EQ(FakeClipboard(files).read(), (ClipboardItem{{ExternalPaths{{"/tmp/one file", "/tmp/two"}},
                                                            ClipboardString{"/tmp/one file\n/tmp/two", std::nullopt}}}));

    EXPECT_TRUE(encode_clipboard_item(ClipboardItem{}).empty());
}

TEST(UriList, RoundTripsAwkwardPathsAndSkipsWhatNamesNoLocalFile)
{
    // These hold characters that mean something in a URI or in the list itself. An unescaped line
    // break would split one path into two lines, and a bare "%", "#" or "?" would be read as URI
    // syntax.
    std::vector<std::filesystem::path> const paths{"/tmp/with space", "/tmp/100%/#hash?q", "/tmp/naïve\nline",
                                                   "/"};
    EXPECT_EQ(decode_uri_list(encode_uri_list(paths)), paths);
    // The single-URI form that D-Bus peers (file manager, portal) speak is the same.
    EXPECT_EQ(file_uri("/home/w/My Drafts/a%b.md"), "file:///home/w/My%20Drafts/a%25b.md");
    EXPECT_EQ(path_from_file_uri("file:///home/w/My%20Drafts/a%25b.md"), "/home/w/My Drafts/a%b.md");

    // Accepted are a bare line feed as line end, an upper-case scheme, the host "localhost" and a
    // single slash after the scheme; a fragment is cut off. Another host, another scheme, a
    // missing or relative path, a broken escape and an encoded NUL each lose their own line
    // without affecting the rest.
    std::string_view const offered = "# a comment\r\n"
                                     "file:///kept/one\n"
                                     "FILE://localhost/kept/two\r\n"
                                     "file:/kept/three\r\n"
                                     "file://otherhost/etc/passwd\r\n"
                                     "http://example.org/x\r\n"
                                     "file://\r\n"
                                     "file:relative/path\r\n"
                                     "file:///bad%zzescape\r\n"
                                     "file:///cut%4\r\n"
                                     "file:///nul%00byte\r\n"
                                     "file:///with/fragment#frag\r\n"
                                     "\r\n";
    EXPECT_EQ(decode_uri_list(offered), (std::vector<std::filesystem::path>{"/kept/one", "/kept/two", "/kept/three",
                                                                             "/with/fragment"}));
}

TEST(MemoryClipboard, ReadsBackWhatTheSystemClipboardWouldAndAWriteReplacesIt)
{
    MemoryClipboard find_buffer;
    EXPECT_EQ(find_buffer.read(), std::nullopt);
    find_buffer.write(ClipboardItem{{ClipboardString{"needle", "meta"}}});
    // Getting "meta" back shows that the hash and the metadata are stored beside the text.
    EXPECT_EQ(find_buffer.read(), (ClipboardItem{{ClipboardString{"needle", "meta"}}}));
    // Plain text leaves no stale metadata behind; an empty item empties it.
    find_buffer.write(ClipboardItem{{ClipboardString{"hay", std::nullopt}}});
    EXPECT_EQ(find_buffer.read(), (ClipboardItem{{ClipboardString{"hay", std::nullopt}}}));
    find_buffer.write(ClipboardItem{});
    // An empty item encodes to no flavors, so the write leaves an empty map and the read finds no
    // type to try.
    EXPECT_EQ(find_buffer.read(), std::nullopt);
}

}  // namespace
}  // namespace vorn
