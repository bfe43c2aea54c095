// The recent-files list as text: the entry a use makes or updates, and every other byte kept.

#include <gtest/gtest.h>

#include "vorn_linux/recent/recent_list.h"
#include "vorn_linux/recent/tests/gtk_recent_list.h"
#include "vorn_linux/recent/xml_elements.h"

namespace vorn_linux {
namespace {

using namespace std::chrono;
using testing::gtk_recent_list;

// Elements are looked up by these namespaces, not by prefix, so the helpers below also work on
// lists that bind them to other prefixes, such as `bm`.
constexpr std::string_view bookmark_ns = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr std::string_view mime_ns = "http://www.freedesktop.org/standards/shared-mime-info";

system_clock::time_point at(sys_days day, microseconds time) { return system_clock::time_point(day + time); }

RecentUse use_of(std::string path, system_clock::time_point when)
{
    return {path, "text/markdown", "Orlith", "/usr/bin/orlith", when};
}

// What the list says about one file and our application, read back through the element reader.
struct Entry {
    std::string added, modified, visited, mime_type, exec, app_modified, count;
};

// Collects an Entry for each bookmark whose href equals the given one, duplicates included, so
// callers check the size before reading the first. The href is compared after XML unescaping but
// with its percent escapes as they stand. A list that cannot be read is recorded as a failure and
// yields no entries.
std::vector<Entry> entries_for(std::string_view list, std::string_view href)
{
    auto document = xml::Document::read(list);
    EXPECT_TRUE(document) << document.error().chain_text();
    std::vector<Entry> entries;
    if (!document) {
        return entries;
    }
    // A missing attribute reads as an empty string, the same as an empty one, so a comparison with
    // an expected value fails instead of dereferencing null.
    auto value = [&](std::size_t element, std::string_view name) {
        auto const* attribute = document->element(element).attribute(name);
        return attribute ? attribute->value : std::string();
    };
    for (auto bookmark : document->children(document->root(), "", "bookmark")) {
        if (value(bookmark, "href") != href) {
            continue;
        }
        Entry entry{value(bookmark, "added"), value(bookmark, "modified"), value(bookmark, "visited")};
        for (auto info : document->children(bookmark, "", "info")) {
            for (auto metadata : document->children(info, "", "metadata")) {
                for (auto type : document->children(metadata, mime_ns, "mime-type")) {
                    entry.mime_type = value(type, "type");
                }
                for (auto applications : document->children(metadata, bookmark_ns, "applications")) {
                    for (auto application : document->children(applications, bookmark_ns, "application")) {
                        // Should the name occur more than once, the last one wins, so an
                        // application appended a second time with count 1 would not pass for an
                        // updated count of 2.
                        if (value(application, "name") == "Orlith") {
                            entry.exec = value(application, "exec");
                            entry.app_modified = value(application, "modified");
                            entry.count = value(application, "count");
                        }
                    }
                }
            }
        }
        entries.push_back(entry);
    }
    return entries;
}

TEST(RecentList, ANewListHoldsTheEntryAndASecondUseUpdatesIt)
{
    auto const first = at(sys_days{2024y / May / 1}, 10h + 250us);
    auto list = add_to_recent_list(std::nullopt, use_of("/home/w/draft.md", first));
    ASSERT_TRUE(list) << list.error().chain_text();
    EXPECT_EQ(*list, R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/w/draft.md" added="2024-05-01T10:00:00.000250Z" modified="2024-05-01T10:00:00.000250Z" visited="2024-05-01T10:00:00.000250Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/markdown"/>
        <bookmark:applications>
          <bookmark:application name="Orlith" exec="&apos;/usr/bin/orlith %u&apos;" modified="2024-05-01T10:00:00.000250Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)");

    auto const second = at(sys_days{2024y / May / 2}, 8h + 30min);
    // The dot segment has to be resolved before the path becomes a URI; otherwise the second use
    // would make an entry of its own.
    auto again = add_to_recent_list(*list, use_of("/home/w/./draft.md", second));
    ASSERT_TRUE(again);
    auto entries = entries_for(*again, "file:///home/w/draft.md");
    ASSERT_EQ(entries.size(), 1u) << *again;
    EXPECT_EQ(entries[0].added, "2024-05-01T10:00:00.000250Z");
    EXPECT_EQ(entries[0].modified, "2024-05-02T08:30:00.000000Z");
    EXPECT_EQ(entries[0].visited, "2024-05-02T08:30:00.000000Z");
    EXPECT_EQ(entries[0].app_modified, "2024-05-02T08:30:00.000000Z");
    EXPECT_EQ(entries[0].count, "2");
    EXPECT_EQ(entries[0].exec, "'/usr/bin/orlith %u'");
}

TEST(RecentList, OtherApplicationsEntriesSurviveByteForByte)
{
    auto const when = at(sys_days{2024y / May / 1}, 10h);
    auto list = add_to_recent_list(gtk_recent_list, use_of("/home/w/draft.md", when));
    ASSERT_TRUE(list) << list.error().chain_text();
    // Taking our entry out again gives back the list exactly as GTK wrote it.
    auto const begin = list->find("  <bookmark href=\"file:///home/w/draft.md\"");
    auto const end = list->find("</bookmark>\n", begin);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(list->substr(0, begin) + list->substr(end + 12), gtk_recent_list);
    EXPECT_EQ(list->substr(begin - 14, 14), "  </bookmark>\n");  // after the last entry, before </xbel>
}

TEST(RecentList, AFileAnotherApplicationListedGainsOurApplicationAndKeepsTheirs)
{
    // The same file, its URI escaped by us rather than by GLib.
    auto const when = at(sys_days{2024y / May / 1}, 10h);
    // The two bytes c3 a9 must come out as %C3%A9 and the space as %20 to meet the stored href. A
    // match that failed would append a second entry and differ from the expected text.
    auto list = add_to_recent_list(gtk_recent_list, use_of("/home/w/notes \xc3\xa9t\xc3\xa9.md", when));
    ASSERT_TRUE(list) << list.error().chain_text();
    std::string expected(gtk_recent_list);
    // Replaces the first match in the expected text. The assertion returns from the lambda alone,
    // so a pattern that no longer fits the fixture is reported and the comparison at the end still
    // runs.
    auto replace = [&](std::string_view from, std::string_view to) {
        auto const found = expected.find(from);
        ASSERT_NE(found, std::string::npos) << from;
        expected.replace(found, from.size(), to);
    };
    replace(R"(modified="2024-03-02T10:00:00.654321Z" visited="2024-03-01T09:00:00.123456Z">)",
            R"(modified="2024-05-01T10:00:00.000000Z" visited="2024-05-01T10:00:00.000000Z">)");
    // Our application follows gedit's at the same indentation; the groups, the href and gedit's
    // own line and count stay as they were.
    replace(R"(count="3"/>
)",
            R"(count="3"/>
          <bookmark:application name="Orlith" exec="&apos;/usr/bin/orlith %u&apos;" modified="2024-05-01T10:00:00.000000Z" count="1"/>
)");
    EXPECT_EQ(*list, expected);
}

TEST(RecentList, MissingLevelsOfMetadataAreAddedWithoutTouchingTheRest)
{
    auto const when = at(sys_days{2024y / May / 1}, 10h);
    // Binds the bookmark namespace to `bm` instead of the usual prefix, to check that new elements
    // take the prefix the list declares.
    std::string const head = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" xmlns:bm=\"" + std::string(bookmark_ns) +
                             "\" xmlns:mime=\"" + std::string(mime_ns) + "\">\n";
    std::string const href = "file:///home/w/draft.md";
    // The cases go deeper step by step: no content, an empty element with a closing tag, a child
    // unrelated to the metadata, an empty info, a metadata block of another owner, one of the
    // right owner, and an empty applications element. Empty tags have to be opened up to hold what
    // is added.
    std::string const bookmarks[] = {
        "<bookmark href=\"" + href + "\"/>",
        "<bookmark href=\"" + href + "\" added=\"2024-01-01T00:00:00Z\"></bookmark>",
        "<bookmark href=\"" + href + "\">\n    <title>Draft</title>\n  </bookmark>",
        "<bookmark href=\"" + href + "\"><info/></bookmark>",
        "<bookmark href=\"" + href + "\"><info><metadata owner=\"someone-else\"/></info></bookmark>",
        "<bookmark href=\"" + href + "\"><info><metadata owner=\"http://freedesktop.org\"/></info></bookmark>",
        "<bookmark href=\"" + href + "\"><info><metadata owner=\"http://freedesktop.org\"><bm:applications/>"
        "</metadata></info></bookmark>",
    };
    for (auto const& bookmark : bookmarks) {
        auto const text = head + "  " + bookmark + "\n</xbel>\n";
        auto list = add_to_recent_list(text, use_of("/home/w/draft.md", when));
        ASSERT_TRUE(list) << bookmark << ": " << list.error().chain_text();
        auto entries = entries_for(*list, href);
        ASSERT_EQ(entries.size(), 1u) << *list;
        EXPECT_EQ(entries[0].count, "1") << *list;
        EXPECT_EQ(entries[0].visited, "2024-05-01T10:00:00.000000Z") << *list;
        EXPECT_TRUE(list->starts_with(head)) << *list;
        // The file's own prefix serves the new elements.
        EXPECT_EQ(list->find("<bookmark:"), std::string::npos) << *list;

        // Adding to the result proves that it reads again and that the application just written is
        // found and counted up, not added beside the first.
        auto again = add_to_recent_list(*list, use_of("/home/w/draft.md", when + 1h));
        ASSERT_TRUE(again);
        entries = entries_for(*again, href);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].count, "2") << *again;
    }

    // A list that declares neither namespace gets declarations with the new elements.
    auto bare = add_to_recent_list("<xbel version=\"1.0\"></xbel>", use_of("/home/w/draft.md", when));
    ASSERT_TRUE(bare) << bare.error().chain_text();
    auto entries = entries_for(*bare, href);
    ASSERT_EQ(entries.size(), 1u) << *bare;
    EXPECT_EQ(entries[0].count, "1");
    EXPECT_EQ(entries[0].mime_type, "text/markdown");

    // A file that binds the namespace to a prefix that is no XML name gets ours declared instead,
    // so that what is written reads again.
    auto odd = add_to_recent_list("<xbel version=\"1.0\" xmlns:-=\"" + std::string(bookmark_ns) + "\"></xbel>",
                                  use_of("/home/w/draft.md", when));
    ASSERT_TRUE(odd) << odd.error().chain_text();
    ASSERT_EQ(entries_for(*odd, href).size(), 1u) << *odd;
    auto odd_again = add_to_recent_list(*odd, use_of("/home/w/draft.md", when + 1h));
    ASSERT_TRUE(odd_again) << *odd;
    EXPECT_EQ(entries_for(*odd_again, href).at(0).count, "2") << *odd_again;
}

TEST(RecentList, AListThatCannotBeReadIsRefused)
{
    auto const use = use_of("/home/w/draft.md", at(sys_days{2024y / May / 1}, 10h));
    // These are refused for different reasons. Some are broken structure: unclosed or mismatched
    // tags, two roots, a foreign root, repeated or unquoted attributes. Others hold characters XML
    // forbids: a byte that is not UTF-8, a control character, references to 0 or to 0x110000, one
    // past the last code point. The reference 0x100000041 would wrap to 0x41, the letter A, if it
    // were summed in 32 bits without a check. The rest are an undeclared entity, another encoding,
    // an entity from the document type, a double hyphen in a comment, and misplaced or unclosed
    // markup.
    std::string const cases[] = {
        "not xml at all",
        std::string(gtk_recent_list.substr(0, gtk_recent_list.size() / 2)),
        "<html><body/></html>",
        "<xbel><bookmark href=\"file:///a\"></xbel>",
        "<xbel></xbel><xbel></xbel>",
        "<xbel>&nbsp;</xbel>",
        "<xbel a=\"1\" a=\"2\"/>",
        "<xbel a=1/>",
        "<xbel>\xff</xbel>",
        "<xbel>\x01</xbel>",
        "<xbel>&#0;</xbel>",
        "<xbel>&#x110000;</xbel>",
        "<xbel>&#x100000041;</xbel>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xbel/>",
        "<!DOCTYPE xbel [<!ENTITY e \"&#60;bookmark href='file:///x'/>\">]><xbel>&e;</xbel>",
        "<xbel><!-- a -- b --></xbel>",
        "<xbel><![CDATA[ never closed </xbel>",
        "<xbel/><?xml version=\"1.0\"?>",
        "<![CDATA[x]]><xbel/>",
        "</xbel>",
    };
    for (auto const& list : cases) {
        auto added = add_to_recent_list(list, use);
        EXPECT_FALSE(added) << list;
    }
    // An empty file holds nobody's entries, so it starts a new list.
    EXPECT_TRUE(add_to_recent_list("", use));
    EXPECT_TRUE(add_to_recent_list(" \n", use));
}

TEST(RecentList, TheCapDropsTheLeastRecentlyUsedEntriesOfOthers)
{
    auto entry = [](std::string name, std::string attributes) {
        return "  <bookmark href=\"file:///d/" + name + "\"" + attributes + "/>\n";
    };
    std::string const two = entry("two", " modified=\"2024-01-02T00:00:00Z\"");
    // Its latest use is 23:00 UTC on 1 January, once 05:00 at +06:00 is turned to UTC. Ignoring
    // the offset would put it after `two`, which would then be dropped in its place.
    std::string const one = entry("one", " added=\"2024-01-01T00:00:00Z\" visited=\"2024-01-02T05:00:00+06:00\"");
    std::string const timeless = entry("timeless", "");
    std::string const three = entry("three", " visited=\"2024-01-03T00:00:00.5Z\"");
    // Its stored time is older than that of `one`, yet it stays, because the use being added moves
    // it to May 2024.
    std::string const draft = entry("draft.md", " visited=\"2023-01-01T00:00:00Z\"");
    auto const list = "<xbel>\n" + two + one + timeless + three + draft + "</xbel>\n";
    auto const use = use_of("/d/draft.md", at(sys_days{2024y / May / 1}, 10h));

    // Five entries, our own among them, and a cap of three: the one without times and the one
    // last used at 23:00 on the first of January (its offset counts) go.
    auto capped = add_to_recent_list(list, use, 3);
    ASSERT_TRUE(capped) << capped.error().chain_text();
    auto const kept = capped->substr(0, capped->find("  <bookmark href=\"file:///d/draft.md\""));
    EXPECT_EQ(kept, "<xbel>\n" + two + three);
    EXPECT_EQ(entries_for(*capped, "file:///d/draft.md").size(), 1u);

    // A new entry counts against the cap too.
    auto added = add_to_recent_list(list, use_of("/d/new.md", at(sys_days{2024y / May / 1}, 10h)), 5);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->starts_with("<xbel>\n" + two + one + three + draft + "  <bookmark href=\"file:///d/new.md\""))
        << *added;
}

TEST(XmlElements, SpansAndValuesAreThoseOfTheText)
{
    // Offsets count from the start of the text, the three bytes of the byte order mark included,
    // so they can be used on the original string as they are.
    std::string const text = "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n"
                             "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange Language 1.0//EN//XML\" "
                             "\"http://pyxml.sourceforge.net/topics/dtds/xbel-1.0.dtd\">\n"
                             "<!-- list --><?pi data?>\n"
                             "<xbel a = 'x &amp; &#x263A;\ty'><![CDATA[<not/> an element]]><b:c xmlns:b=\"urn:b\">t</b:c>"
                             "<d/></xbel>\n<!-- after -->\n";
    auto document = xml::Document::read(text);
    ASSERT_TRUE(document) << document.error().chain_text();
    auto const& root = document->element(document->root());
    EXPECT_EQ(root.name, "xbel");
    EXPECT_EQ(text.substr(root.begin, 6), "<xbel ");
    // `end` is one past the closing bracket: 7 characters back starts the closing tag, and the
    // eighth is the newline after it.
    EXPECT_EQ(text.substr(root.end - 7, 8), "</xbel>\n");
    ASSERT_EQ(root.attributes.size(), 1u);
    // The value has its references resolved and its tab turned into a space, as XML normalizes
    // attributes; the span below, without the quotes, gives the raw text.
    EXPECT_EQ(root.attributes[0].value, "x & \xe2\x98\xba y");
    EXPECT_EQ(text.substr(root.attributes[0].value_begin, root.attributes[0].value_end - root.attributes[0].value_begin),
              "x &amp; &#x263A;\ty");
    // The tag inside the CDATA section is text, so the children are `b:c` and `d`.
    ASSERT_EQ(root.children.size(), 2u);
    auto const& c = document->element(root.children[0]);
    EXPECT_EQ(text.substr(c.begin, c.end - c.begin), "<b:c xmlns:b=\"urn:b\">t</b:c>");
    EXPECT_EQ(text.substr(c.start_tag_end, c.content_end - c.start_tag_end), "t");
    // The lookup goes by namespace URI, and the results are indexes for element(), the same ones
    // the parent holds.
    EXPECT_EQ(document->children(document->root(), "urn:b", "c"), std::vector<std::size_t>{root.children[0]});
    EXPECT_TRUE(document->children(document->root(), "urn:other", "c").empty());
    auto const& d = document->element(root.children[1]);
    EXPECT_TRUE(d.empty_tag);
    EXPECT_EQ(text.substr(d.begin, d.end - d.begin), "<d/>");
    // An empty tag has no closing tag to insert before, so its content ends where the element
    // does, past the tag itself.
    EXPECT_EQ(d.content_end, d.end);
}

}  // namespace
}  // namespace vorn_linux
