// The daemon's Model Context Protocol messages.

#include "computer/driver/rpc.h"

#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "computer/driver/tool_list.h"
#include "util/json_compact.h"

namespace computer::driver {
namespace {

using Json = nlohmann::ordered_json;

struct Recorded {
    std::string name;
    // The arguments as compact JSON.
    std::string arguments;
};

std::string compact(Arguments const& arguments)
{
    std::string out = "{";
    for (auto const& member : arguments.members()) {
        // The opening brace alone has size 1, so the first member gets no comma and the later ones
        // do: {"a":1,"b":2}.
        out += out.size() > 1 ? "," : "";
        util::json::write_string(out, member.key);
        out += ':';
        util::json::write_compact(out, member.value);
    }
    return out + "}";
}

// Gives a null value when there is no reply, which is how the tests recognise a notification. The
// recorder is filled only if the line makes a tool run, so otherwise it keeps what an earlier call
// left.
Json answered(std::string_view line, Recorded* recorded = nullptr)
{
    auto const reply = answer(line, [&](std::string_view name, Arguments const& arguments) {
        if (recorded != nullptr) {
            *recorded = {std::string(name), compact(arguments)};
        }
        // The text holds a line feed on purpose: the check below then proves that it is escaped.
        // The three bytes stand in for a picture, and the last field says the tool did not fail.
        Outcome outcome{"done\nsecond line", std::vector<std::uint8_t>{1, 2, 3}, R"({"pid":7})", false};
        return outcome;
    });
    if (!reply) {
        return nullptr;
    }
    // A line feed ends a message on this connection, so a raw one inside a reply would cut it in
    // two.
    EXPECT_EQ(reply->find('\n'), std::string::npos) << "one line: " << *reply;
    return Json::parse(*reply);
}

TEST(DriverRpc, HandshakeAndListing)
{
    auto const init = answered(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"Orlith","version":"0.2.0"}}})");
    EXPECT_EQ(init["id"], 1);
    EXPECT_EQ(init["result"]["protocolVersion"], "2025-06-18");
    EXPECT_EQ(init["result"]["capabilities"], Json({{"tools", Json::object()}}));
    EXPECT_TRUE(init["result"]["serverInfo"]["name"].is_string());
    EXPECT_TRUE(answered(R"({"jsonrpc":"2.0","method":"notifications/initialized","params":{}})").is_null()) << "a notification gets no answer";
    EXPECT_EQ(answered(R"({"jsonrpc":"2.0","id":"p","method":"ping"})")["result"], Json::object());

    auto const tools = answered(R"({"jsonrpc":"2.0","id":2,"method":"tools/list","params":{}})")["result"]["tools"];
    // An assertion, not an expectation, because the checks below index up to 19.
    ASSERT_EQ(tools.size(), 20u);
    for (auto const& tool : tools) {
        EXPECT_TRUE(is_tool(tool["name"].get<std::string>()));
        EXPECT_EQ(tool["inputSchema"]["type"], "object") << tool["name"];
        EXPECT_TRUE(tool["inputSchema"]["properties"].contains("session")) << tool["name"];
    }
    EXPECT_EQ(tools[0]["name"], "start_session");
    EXPECT_EQ(tools[19]["name"], "clipboard_write");

    // Each key of a schema once: a host's reader may take either of two.
    auto const listing = answer(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", {});
    // Parsed with the project's own reader, which keeps repeated members; nlohmann's object would
    // hold a key only once and hide a repeat. The tree views the reply's text, so the listing has
    // to outlive it.
    auto const tree = util::json::parse(*listing);
    ASSERT_TRUE(tree);
    for (auto const& tool : member(*member(tree->root(), "result"), "tools")->items) {
        std::set<std::string_view> keys;
        for (auto const& property : member(*member(tool, "inputSchema"), "properties")->members) {
            // insert() reports false in its second part when the key was already in the set.
            EXPECT_TRUE(keys.insert(property.key).second) << member(tool, "name")->text << ": " << property.key;
        }
    }
}

TEST(DriverRpc, ToolCallsCarryTextImageAndStructuredContent)
{
    Recorded recorded;
    auto const got = answered(R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list_apps","arguments":{"session":"vael"}}})", &recorded);
    EXPECT_EQ(recorded.name, "list_apps");
    EXPECT_EQ(recorded.arguments, R"({"session":"vael"})");
    auto const& result = got["result"];
    ASSERT_EQ(result["content"].size(), 2u);
    EXPECT_EQ(result["content"][0], Json({{"type", "text"}, {"text", "done\nsecond line"}}));
    // Image bytes travel as base64: 1, 2, 3 are the bits 000000 010000 001000 000011, which spell
    // AQID.
    EXPECT_EQ(result["content"][1], Json({{"type", "image"}, {"data", "AQID"}, {"mimeType", "image/png"}}));
    EXPECT_EQ(result["isError"], false);
    EXPECT_EQ(result["structuredContent"], Json({{"pid", 7}}));

    // Without arguments the tool gets an empty object.
    answered(R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"clipboard_read"}})", &recorded);
    // The recorder still held the session argument from the call above, so "{}" also shows that
    // the tool ran again.
    EXPECT_EQ(recorded.arguments, "{}");
}

TEST(DriverRpc, ErrorsByTheirCodes)
{
    struct Case {
        std::string_view line;
        int code;
        Json id;
    };
    // A line that is no usable request gets -32700 and a null id, even where an id of 3 could be
    // read, as when the method is missing or is a number. Once the request itself is sound its id
    // comes back: -32601 for an unknown method, -32602 for a tool that is unknown or unnamed. Tool
    // names are case-sensitive, so "List_apps" is unknown.
    Case const cases[] = {
        {"not json", -32700, nullptr},
        {"", -32700, nullptr},
        {"[1,2]", -32700, nullptr},
        {R"({"jsonrpc":"2.0","id":3})", -32700, nullptr},
        {R"({"jsonrpc":"2.0","id":3,"method":7})", -32700, nullptr},
        {R"({"jsonrpc":"2.0","id":{"a":1},"method":"ping"})", -32700, nullptr},
        {R"({"jsonrpc":"2.0","id":3,"method":"resources/list"})", -32601, 3},
        {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"List_apps"}})", -32602, 3},
        {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"run_script"}})", -32602, 3},
        {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{}})", -32602, 3},
    };
    for (auto const& c : cases) {
        auto const got = answered(c.line);
        EXPECT_EQ(got["error"]["code"], c.code) << c.line;
        EXPECT_TRUE(got["error"]["message"].is_string()) << c.line;
        EXPECT_EQ(got["id"], c.id) << c.line;
        EXPECT_FALSE(got.contains("result")) << c.line;
    }
}

TEST(DriverRpc, ArgumentsThatAreNoObjectFailAsTheTool)
{
    // Shows that the runner is never reached: the arguments are an array, so the call is turned
    // down before the tool. The reply is still a result marked as an error, not a protocol error,
    // and carries its code in the structured content.
    bool ran = false;
    auto const reply = answer(R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"click","arguments":[1]}})",
                              [&](std::string_view, Arguments const&) {
                                  ran = true;
                                  return Outcome{};
                              });
    auto const result = Json::parse(*reply)["result"];
    EXPECT_FALSE(ran);
    EXPECT_EQ(result["isError"], true);
    EXPECT_EQ(result["structuredContent"], Json({{"code", "invalid_arguments"}}));
    EXPECT_EQ(result["content"][0]["text"], "The tool's arguments must be a JSON object.");
}

TEST(DriverRpc, TextThatIsNotUtf8StillMakesOneLine)
{
    // The text joins a byte that is never valid in UTF-8 with a line feed, so the reply has to
    // deal with both and still be one line of JSON.
    auto const reply = answer(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"clipboard_read"}})",
                              [](std::string_view, Arguments const&) { return Outcome{std::string("a\xff\nb"), std::nullopt, "{}", false}; });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->find('\n'), std::string::npos);
    // With exceptions turned off, nlohmann returns a discarded value for invalid JSON, so a bad
    // reply fails this check instead of throwing.
    EXPECT_FALSE(Json::parse(*reply, nullptr, false).is_discarded());
}

// The lines as the host's own reader and other hosts have always had them, key for key.
TEST(DriverRpc, LinesKeepTheirKeysInOrder)
{
    auto const run = [](std::string_view, Arguments const&) {
        return Outcome{"done", std::vector<std::uint8_t>{1, 2, 3}, R"({"pid":7})", false};
    };
    struct Case {
        std::string_view line;
        std::string_view answer;
    };
    // Whole strings are compared, so a moved key or an added space fails. The ids must come back
    // exactly: 18446744073709551615 is the largest unsigned 64-bit value and would lose digits as
    // a double, and -4 needs a sign. The click without arguments still runs and carries the
    // picture.
    for (auto const& c : std::initializer_list<Case>{
             {R"({"jsonrpc":"2.0","id":1,"method":"initialize"})",
              R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-06-18","capabilities":{"tools":{}},"serverInfo":{"name":"cua-driver","version":"1.0.0"}}})"},
             {R"({"jsonrpc":"2.0","id":"c","method":"tools/call","params":{"name":"click"}})",
              R"({"jsonrpc":"2.0","id":"c","result":{"content":[{"type":"text","text":"done"},{"type":"image","data":"AQID","mimeType":"image/png"}],"isError":false,"structuredContent":{"pid":7}}})"},
             {R"({"jsonrpc":"2.0","id":18446744073709551615,"method":"nope"})",
              R"({"jsonrpc":"2.0","id":18446744073709551615,"error":{"code":-32601,"message":"Method not found: nope"}})"},
             {R"([])", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: not a request"}})"},
             {R"({"jsonrpc":"2.0","id":-4,"method":"tools/call","params":{"name":"click","arguments":1}})",
              R"({"jsonrpc":"2.0","id":-4,"result":{"content":[{"type":"text","text":"The tool's arguments must be a JSON object."}],"isError":true,"structuredContent":{"code":"invalid_arguments"}}})"},
         }) {
        // A missing reply becomes an empty string, which matches no row and so fails with its line
        // shown.
        EXPECT_EQ(answer(c.line, run).value_or(""), c.answer) << c.line;
    }
}

}  // namespace
}  // namespace computer::driver
