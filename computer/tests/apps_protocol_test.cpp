#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "computer/apps/driver.h"
#include "computer/apps/protocol.h"

// The driver's lines as written and as read, without a driver.
namespace computer::apps::protocol {
namespace {

TEST(DriverLines, AreCompactWithTheirMembersInOrder)
{
    EXPECT_EQ(message(7, "tools/call", R"({"name":"click","arguments":{"z":1,"a":"b"}})"),
              R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"click","arguments":{"z":1,"a":"b"}}})" "\n");
    // A notification leaves the id out, and nothing to pass is an empty object.
    EXPECT_EQ(message(std::nullopt, "notifications/initialized", Arguments()),
              R"({"jsonrpc":"2.0","method":"notifications/initialized","params":{}})" "\n");
}

TEST(DriverLines, AnAnswerBecomesWhatTheCallSaid)
{
    auto const read = read_response(
        R"({"jsonrpc":"2.0","id":4,"result":{"content":[{"type":"text","text":"one"},{"type":"image","data":"AAA","mimeType":"image/png"},)"
        R"({"type":"audio","bytes":5},{"type":"text","text":"two"},{"type":"image","data":"BBB","mimeType":"image/jpeg"}],)"
        R"("isError":true,"structuredContent":{"pid":12,"code":"app_not_found"}}})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->id, 4u);
    auto const said = protocol::said(*read->result);
    EXPECT_EQ(said.text, "one\n\ntwo");
    EXPECT_EQ(said.image, (Image{"AAA", "image/png"}));
    EXPECT_EQ(said.structured, R"({"pid":12,"code":"app_not_found"})");
    EXPECT_TRUE(said.is_error);

    // The handshake's answer holds none of a tool's members and reads as an empty output.
    auto const hello = read_response(
        R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-06-18","capabilities":{"tools":{}},"serverInfo":{"name":"d"}}})");
    ASSERT_TRUE(hello) << hello.error();
    EXPECT_EQ(protocol::said(*hello->result), Said{});
}

TEST(DriverLines, AreReadStrictlyAndTheFaultIsPlaced)
{
    struct Case {
        std::string_view line;
        std::string_view fault;
    };
    for (auto const& [line, fault] : std::initializer_list<Case>{
             {"", "EOF while parsing a value at line 1 column 0"},
             {"driver starting", "expected value at line 1 column 0"},
             {"[1]", "invalid type: sequence, expected struct Response at line 1 column 0"},
             {R"({"id":"4","result":{}})", R"(invalid type: string "4", expected u64 at line 1 column 9)"},
             {R"({"id":-1,"result":{}})", "invalid value: integer `-1`, expected u64 at line 1 column 8"},
             {R"({"id":1,"result":{"content":[{"type":"image","data":"AAA"}]}})",
              "missing field `mimeType` at line 1 column 58"},
             {R"({"id":1,"result":{"content":[{"text":"x"}]}})", "missing field `type` at line 1 column 41"},
             {R"({"id":1,"result":{"isError":"yes"}})", R"(invalid type: string "yes", expected a boolean at line 1 column 33)"},
             {R"({"id":1,"error":{"code":-32601}})", "missing field `message` at line 1 column 31"},
             {R"({"id":1,"id":2,"result":{}})", "duplicate field `id` at line 1 column 12"},
             {R"({"id":1,"result":[[]]})", "invalid type: sequence, expected struct ToolOutput at line 1 column 17"},
             {R"({"id":1,"result":{"content":[{"type":"text","text":"a","text":"b"}]}})", "duplicate field `text` at line 1 column 61"},
         }) {
        auto const read = read_response(line);
        ASSERT_FALSE(read) << line;
        EXPECT_EQ(read.error(), fault) << line;
    }
    // Null stands for absent; an error and a result side by side are both read.
    auto const both = read_response(R"({"id":null,"method":null,"result":null,"error":{"message":"no","code":1}} )");
    ASSERT_TRUE(both) << both.error();
    EXPECT_EQ(both->id, std::nullopt);
    EXPECT_EQ(both->result, std::nullopt);
    EXPECT_EQ(both->error, "no");
}

}  // namespace
}  // namespace computer::apps::protocol

namespace computer::apps {
namespace {

TEST(DriverEnvironment, PassesTheSessionsVariablesAndNothingOfOrliths)
{
    for (auto const name : {"PATH", "LANG", "lc_all", "LC_TIME", "path", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_DATA_DIRS"}) {
        EXPECT_TRUE(inherit_environment(name)) << name;
    }
    for (auto const name : {"", "ORLITH_API_URL", "LD_PRELOAD", "CUA_DRIVER_HOME", "PATHS", "XLC_ALL"}) {
        EXPECT_FALSE(inherit_environment(name)) << name;
    }
    std::array<char const*, 5> const own{"PATH=/bin", "ORLITH_API_URL=http://x", "=odd", "no-equals", nullptr};
    auto const environment = driver_environment(own.data(), "/h");
    EXPECT_EQ(environment, (std::vector<std::string>{
                               "PATH=/bin", "CUA_DRIVER_EMBEDDED=1", "DO_NOT_TRACK=1", "CUA_DRIVER_RS_TELEMETRY_ENABLED=0",
                               "CUA_DRIVER_RS_UPDATE_CHECK=false", "CUA_DRIVER_DISABLE_RUN_SCRIPT=1", "CUA_DRIVER_HOME=/h",
                               "CUA_DRIVER_RS_HOME=/h", "CUA_DRIVER_TELEMETRY_HOME=/h"}));
}

}  // namespace
}  // namespace computer::apps
