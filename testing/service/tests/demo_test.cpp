#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cctype>

#include "testing/service/demo.h"

// The demo account's file: what the writer saved comes back after a restart, and the password is
// made once, at random, and then kept.
namespace {

namespace demo = standin::demo;

class DemoFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("standin-demo-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path file() const { return folder_ / "standin" / "service.sqlite"; }

    std::filesystem::path folder_;
};

TEST_F(DemoFileTest, APasswordIsMadeAtRandomOnceAndKept)
{
    std::string first;
    {
        auto opened = demo::DemoFile::open(file());
        ASSERT_TRUE(opened) << opened.error();
        first = opened->password();
    }
    auto again = demo::DemoFile::open(file());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->password(), first);
    ASSERT_EQ(first.size(), 16u);
    EXPECT_TRUE(std::all_of(first.begin(), first.begin() + 12, [](unsigned char c) { return std::isalpha(c); })) << first;
    EXPECT_TRUE(std::all_of(first.begin() + 12, first.end(), [](unsigned char c) { return std::isdigit(c); })) << first;
    // Another computer's demo gets another password.
    EXPECT_NE(demo::random_password(), demo::random_password());
}

TEST_F(DemoFileTest, ARestartKeepsAPageSavedThroughTheService)
{
    std::string const saved = standin::page_content(
        standin::Json::array({standin::Json{{"type", "paragraph"},
                                            {"content", standin::Json::array({standin::Json{{"type", "text"}, {"text", "Kept overnight."}}})}}}));
    std::string page_id;
    {
        auto opened = demo::DemoFile::open(file());
        ASSERT_TRUE(opened);
        auto kept = opened->kept_library();
        ASSERT_TRUE(kept);
        EXPECT_FALSE(*kept) << "a fresh file keeps no library yet";
        auto service = standin::Service::start();
        demo::seat(*service, opened->password(), std::nullopt);
        auto guard = service->lock();
        auto& library = demo::library_of(*service);
        page_id = library.pages.front()["id"].get<std::string>();
        auto* content = library.content(page_id);
        content->text = saved;
        content->revision += 1;
        auto written = opened->keep(library);
        ASSERT_TRUE(written) << written.error();
    }
    auto reopened = demo::DemoFile::open(file());
    ASSERT_TRUE(reopened);
    auto kept = reopened->kept_library();
    ASSERT_TRUE(kept && *kept);
    auto service = standin::Service::start();
    demo::seat(*service, reopened->password(), std::move(**kept));
    auto guard = service->lock();
    auto& library = demo::library_of(*service);
    EXPECT_EQ(library.content(page_id)->text, saved);
    EXPECT_EQ(library.pages.size(), standin::seeded_library().pages.size());
    // The long draft, made on demand in the seed, is whole in the file.
    EXPECT_EQ(standin::count_words(standin::Json::parse(library.content("page-long-winter-draft")->text)["content"]), 100'000u);
}

}  // namespace
