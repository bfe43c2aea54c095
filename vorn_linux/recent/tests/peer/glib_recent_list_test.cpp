// The recent-files list against GLib's own reader and writer, the one GTK applications, file
// choosers and GNOME's shell use: what GLib wrote comes back byte for byte around our entry, and
// what we wrote GLib reads as the use it records.

#include <glib.h>

#include <memory>

#include <gtest/gtest.h>

#include "vorn_linux/recent/recent_list.h"

namespace vorn_linux {
namespace {

using namespace std::chrono;

// Lets unique_ptr release the list through GLib, so reassigning a Bookmarks, as the test does with
// `read`, frees the previous one.
struct BookmarksFree {
    void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarksFree>;

Bookmarks glib_read(std::string const& text)
{
    Bookmarks file(g_bookmark_file_new());
    GError* error = nullptr;
    // A failed load is recorded without ending the test and the object is returned regardless, so
    // the checks that follow still run.
    if (!g_bookmark_file_load_from_data(file.get(), text.data(), text.size(), &error)) {
        ADD_FAILURE() << "GLib cannot read the list: " << error->message << "\n" << text;
        g_error_free(error);
    }
    return file;
}

std::string glib_text(GBookmarkFile* file)
{
    gsize length = 0;
    gchar* data = g_bookmark_file_to_data(file, &length, nullptr);
    // GLib hands over an allocated buffer with its length; it is copied before being freed.
    std::string text(data, length);
    g_free(data);
    return text;
}

struct ApplicationInfo {
    std::vector<std::string> argv;  // the exec line as a launcher splits it, the URI put in
    unsigned count = 0;
    std::int64_t stamp = 0;
};

// Asks GLib for one application's registration of a URI. GLib fills the URI in for %u in the exec
// line, and the shell parser then undoes the quoting, so `argv` is what a launcher would run. When
// the application is missing, the failure is recorded and an info with no arguments and a zero
// count comes back.
ApplicationInfo application_info(GBookmarkFile* file, std::string const& uri, char const* name)
{
    char* exec = nullptr;
    unsigned count = 0;
    GDateTime* stamp = nullptr;
    GError* error = nullptr;
    ApplicationInfo info;
    if (!g_bookmark_file_get_application_info(file, uri.c_str(), name, &exec, &count, &stamp, &error)) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return info;
    }
    gchar** argv = nullptr;
    if (g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
        for (auto** arg = argv; *arg; ++arg) {
            info.argv.emplace_back(*arg);
        }
        g_strfreev(argv);
    }
    info.count = count;
    // The stamp stays owned by the bookmark file, so just the exec string is freed here.
    info.stamp = stamp ? g_date_time_to_unix(stamp) : 0;
    g_free(exec);
    return info;
}

RecentUse use_of(std::string path, std::string executable, system_clock::time_point when)
{
    return {path, "text/markdown", "Orlith", executable, when};
}

TEST(GlibRecentList, GlibsEntriesStayAndGlibReadsOurs)
{
    // GLib writes a list of its own.
    Bookmarks written(g_bookmark_file_new());
    g_bookmark_file_add_application(written.get(), "file:///home/w/a%20b.md", "gedit", "gedit %u");
    g_bookmark_file_set_mime_type(written.get(), "file:///home/w/a%20b.md", "text/markdown");
    g_bookmark_file_add_group(written.get(), "file:///home/w/a%20b.md", "gedit");
    g_bookmark_file_add_application(written.get(), "file:///home/w/c.png", "Image Viewer", "eog %u");
    g_bookmark_file_set_is_private(written.get(), "file:///home/w/c.png", TRUE);
    auto const original = glib_text(written.get());

    auto const when = system_clock::time_point(sys_days{2024y / May / 1} + 10h);
    // A space and an apostrophe in the executable's path test both the shell quoting and the XML
    // escaping of the exec line.
    auto ours = add_to_recent_list(original, use_of("/home/w/draft.md", "/opt/my app's/orlith", when));
    ASSERT_TRUE(ours) << ours.error().chain_text();
    auto const begin = ours->find("  <bookmark href=\"file:///home/w/draft.md\"");
    auto const end = ours->find("</bookmark>\n", begin);
    ASSERT_NE(begin, std::string::npos);
    // The closing tag and its newline are 12 characters, so what remains is the text before our
    // entry joined to the text after it.
    EXPECT_EQ(ours->substr(0, begin) + ours->substr(end + 12), original);

    auto read = glib_read(*ours);
    EXPECT_EQ(g_bookmark_file_get_size(read.get()), 3);
    auto info = application_info(read.get(), "file:///home/w/draft.md", "Orlith");
    EXPECT_EQ(info.argv, (std::vector<std::string>{"/opt/my app's/orlith", "file:///home/w/draft.md"}));
    EXPECT_EQ(info.count, 1u);
    EXPECT_EQ(info.stamp, system_clock::to_time_t(when));
    gchar* mime = g_bookmark_file_get_mime_type(read.get(), "file:///home/w/draft.md", nullptr);
    EXPECT_STREQ(mime, "text/markdown");
    g_free(mime);
    // Unlike the MIME type, which is a copy to free, this time belongs to `read`.
    GDateTime* visited = g_bookmark_file_get_visited_date_time(read.get(), "file:///home/w/draft.md", nullptr);
    ASSERT_NE(visited, nullptr);
    EXPECT_EQ(g_date_time_to_unix(visited), system_clock::to_time_t(when));

    // A file GLib listed gains our application beside gedit, which keeps its count.
    auto shared = add_to_recent_list(*ours, use_of("/home/w/a b.md", "/usr/bin/orlith", when + 1h));
    ASSERT_TRUE(shared);
    read = glib_read(*shared);
    EXPECT_EQ(g_bookmark_file_get_size(read.get()), 3);
    EXPECT_EQ(application_info(read.get(), "file:///home/w/a%20b.md", "gedit").count, 1u);
    EXPECT_EQ(application_info(read.get(), "file:///home/w/a%20b.md", "Orlith").argv,
              (std::vector<std::string>{"/usr/bin/orlith", "file:///home/w/a%20b.md"}));
    EXPECT_TRUE(g_bookmark_file_has_group(read.get(), "file:///home/w/a%20b.md", "gedit", nullptr));
    EXPECT_TRUE(g_bookmark_file_get_is_private(read.get(), "file:///home/w/c.png", nullptr));

    // GLib writes the list again as it reads it, and we add to that in turn.
    auto rewritten = add_to_recent_list(glib_text(read.get()), use_of("/home/w/draft.md", "/usr/bin/orlith", when + 2h));
    ASSERT_TRUE(rewritten) << rewritten.error().chain_text();
    read = glib_read(*rewritten);
    EXPECT_EQ(g_bookmark_file_get_size(read.get()), 3);
    EXPECT_EQ(application_info(read.get(), "file:///home/w/draft.md", "Orlith").count, 2u);
}

}  // namespace
}  // namespace vorn_linux
