#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/desktop/open_rules.h"

// The rules that make the open applications of one reading of the display: what a request may
// carry of them, and the documents their windows' addresses name.
namespace computer::open {
namespace {

OpenApp app_with_windows(std::int32_t pid, std::size_t windows)
{
    OpenApp app{"App " + std::to_string(pid), "app" + std::to_string(pid), pid, false, {}};
    for (std::size_t i = 0; i < windows; ++i) {
        app.windows.push_back({std::uint32_t(i + 1), "window " + std::to_string(i), std::monostate{}});
    }
    return app;
}

TEST(OpenAppsBounds, KeepFortyAppsSixWindowsEachAndEightyInAll)
{
    std::vector<OpenApp> apps;
    for (std::int32_t pid = 1; pid <= 45; ++pid) {
        apps.push_back(app_with_windows(pid, pid == 1 ? 7 : 6));
    }
    // Windows naming nothing are dropped before they count; a document without a title stays.
    apps[0].windows.insert(apps[0].windows.begin(), OpenWindow{99, "", std::monostate{}});
    apps[1].windows[0] = OpenWindow{98, "", File{"/tmp/a.txt"}};
    std::string long_title;
    for (int i = 0; i < 301; ++i) {
        long_title += "\u00e9";
    }
    apps[2].windows[0].title = long_title;
    bound(apps);
    ASSERT_EQ(apps.size(), 40u);
    EXPECT_EQ(apps[0].windows.size(), 6u);
    EXPECT_EQ(apps[0].windows[0].id, std::optional<std::uint32_t>(1)) << "the window naming nothing was dropped";
    EXPECT_EQ(apps[1].windows[0].id, std::optional<std::uint32_t>(98));
    EXPECT_EQ(apps[2].windows[0].title, long_title.substr(0, 600)) << "300 characters, none split";
    EXPECT_EQ(apps[12].windows.size(), 6u);
    EXPECT_EQ(apps[13].windows.size(), 2u) << "the fourteenth keeps what is left of 80";
    EXPECT_TRUE(apps[14].windows.empty());
    EXPECT_EQ(apps[39].pid, 40) << "applications past the budget stay, without windows";
}

TEST(WindowDocuments, AreTheFilesAndPagesTheirAddressesName)
{
    struct Case {
        std::string address;
        WindowDocument document;
    };
    std::string const long_path = "/" + std::string(1023, 'a');
    for (auto const& [address, document] : std::initializer_list<Case>{
             {"file:///tmp/My%20Novel.docx", File{"/tmp/My Novel.docx"}},
             {"file://localhost/tmp/x.txt", File{"/tmp/x.txt"}},
             {"file:///tmp/%C3%A9t%c3%a9.odt", File{"/tmp/\u00e9t\u00e9.odt"}},
             {"file:///tmp/100%zz", std::monostate{}},
             {"file:///tmp/cut%4", std::monostate{}},
             {"file:///tmp/%FF.txt", std::monostate{}},
             {"file:///tmp/a%00b", std::monostate{}},
             {"file://host/tmp/x", std::monostate{}},
             {"file://localhost", std::monostate{}},
             {"file://" + long_path, File{long_path}},
             {"file://" + long_path + "a", std::monostate{}},
             {"https://example.test/a b", Web{"https://example.test/a b"}},
             {"http://example.test/", Web{"http://example.test/"}},
             {"https://" + std::string(2041, 'a'), std::monostate{}},
             {"ftp://example.test/", std::monostate{}},
             {"HTTPS://example.test/", std::monostate{}},
             {"file:/", std::monostate{}},
         }) {
        EXPECT_EQ(document_of(address), document) << address;
    }
}

TEST(OpenAppsOrder, IsTheStackingListTopDownOverTheWindowsShown)
{
    Snapshot snapshot;
    snapshot.own_pid = 9;
    snapshot.managed = true;
    snapshot.current_desktop = 0;
    snapshot.clients = {{.window = 1, .pid = 5, .instance = "a", .app_class = "A", .title = "a"},
                        {.window = 2, .pid = 6, .instance = "b", .app_class = "B", .title = "b"},
                        {.window = 3, .pid = 5, .instance = "a", .app_class = "A", .title = "a2", .mapped = false},
                        {.window = 4, .pid = 9, .instance = "us", .app_class = "Us", .title = "ours"}};
    snapshot.stacking = std::vector<std::uint32_t>{1, 2, 3, 4};
    EXPECT_EQ(window_order(snapshot), (std::vector<std::int32_t>{9, 6, 5})) << "the unmapped window does not lift its app";
    auto const apps = open_apps_of(snapshot, nullptr, nullptr);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].bundle_id, "b");
    EXPECT_EQ(apps[0].name, "B");
    EXPECT_TRUE(apps[0].frontmost);
    EXPECT_EQ(apps[1].windows.size(), 2u) << "an unmapped window is still one of its app's";
    // Nothing shown: no application is frontmost.
    snapshot.stacking = std::vector<std::uint32_t>{};
    EXPECT_FALSE(open_apps_of(snapshot, nullptr, nullptr).front().frontmost);
}

}  // namespace
}  // namespace computer::open
