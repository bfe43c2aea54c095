// The realtime endpoint and the operation kinds.

#include <gtest/gtest.h>

#include <set>

#include "realtime/endpoint.h"
#include "realtime/link/open.h"
#include "realtime/operation/kind.h"

namespace realtime {
namespace {

using operation::Family;
using operation::Kind;

// Keeps one I/O runtime and one client of each sort for the whole suite, since the tests need them
// only to build endpoints from different URLs.
class EndpointCreation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        runtime = api::IoRuntime::start(1);
        http = api::http_client_builder().value().build(*runtime).value();
        sockets = api::websocket_client_builder().value().build(*runtime).value();
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation: both clients were built on the runtime and have to be gone
        // before it is.
        sockets.reset();
        http.reset();
        runtime.reset();
    }

    [[nodiscard]] static std::expected<Endpoint, InvalidSocketUrl> create(std::string_view url)
    {
        auto client = api::Client::create(*http, *api::Url::parse("https://orlith.test/api/v1")).value();
        return Endpoint::create(client, *sockets, url);
    }

    static inline std::optional<api::IoRuntime> runtime;
    static inline std::optional<api::HttpClient> http;
    static inline std::optional<api::WebSocketClient> sockets;
};

TEST_F(EndpointCreation, SwitchesTheSchemeAndDerivesTheSpeechTurnAddress)
{
    struct Case {
        std::string_view url, socket, speech_turn;
    };
    // The scheme changes from wss to https and from ws to http, while https and http stay. The
    // speech-turn path is added after the existing path and before the query: "/realtime/v1/?x=1"
    // loses its closing slash and becomes "/realtime/v1/vael/speech-turn?x=1".
    Case const cases[] = {
        {"wss://rt.orlith.test/realtime/v1", "https://rt.orlith.test/realtime/v1",
         "https://rt.orlith.test/realtime/v1/vael/speech-turn"},
        {"ws://127.0.0.1:8080/realtime/v1/?x=1", "http://127.0.0.1:8080/realtime/v1/?x=1",
         "http://127.0.0.1:8080/realtime/v1/vael/speech-turn?x=1"},
        {"https://rt.orlith.test/", "https://rt.orlith.test/", "https://rt.orlith.test/vael/speech-turn"},
        {"http://rt.orlith.test/realtime/v1", "http://rt.orlith.test/realtime/v1",
         "http://rt.orlith.test/realtime/v1/vael/speech-turn"},
    };
    for (auto const& c : cases) {
        auto endpoint = create(c.url);
        ASSERT_TRUE(endpoint) << c.url;
        EXPECT_EQ(endpoint->socket.text(), c.socket);
        EXPECT_EQ(endpoint->speech_turn.text(), c.speech_turn);
    }
    // A well-formed URL with another scheme is refused too, and the message repeats the URL as it
    // was given.
    auto refused = create("ftp://rt.orlith.test/realtime/v1");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "ftp://rt.orlith.test/realtime/v1 is not a WebSocket URL");
    EXPECT_FALSE(create("not a url"));
}

TEST(OperationKinds, IdsFamiliesAndClosingTypes)
{
    auto chat = operation::new_id(Kind::Chat);
    // "chat_" takes 5 characters and a UUID with its dashes 36.
    EXPECT_EQ(chat.size(), 5u + 36u);
    EXPECT_TRUE(chat.starts_with("chat_"));
    // Within a UUID the version digit stands at index 14, after 8 digits, a dash, 4 digits and a
    // dash.
    EXPECT_EQ(chat[5 + 14], '4') << "a version 4 UUID";
    EXPECT_NE(chat, operation::new_id(Kind::Chat));
    // This kind's id is a bare UUID with no prefix.
    EXPECT_EQ(operation::new_id(Kind::VaelNotice).size(), 36u);
    EXPECT_EQ(chat.find_first_not_of("chat_0123456789abcdef-"), std::string::npos);

    // Whether a type closes an operation depends on its family, and the comparison minds case:
    // "Run_Completed" does not close a chat.
    EXPECT_TRUE(operation::is_terminal(Family::Checks, "checks_fix_complete"));
    EXPECT_FALSE(operation::is_terminal(Family::TextStream, "final_result"));
    EXPECT_TRUE(operation::is_terminal(Family::VaelReading, "vael2_memory_result"));
    EXPECT_FALSE(operation::is_terminal(Family::Chat, "Run_Completed"));
    EXPECT_EQ(operation::family_of(Kind::Tessaline), Family::Generation);
    EXPECT_FALSE(operation::cancels_on_drop(Kind::VaelRecap));
    EXPECT_FALSE(operation::has_recovery(Kind::PromptSuggestions));

    auto client_id = link::new_client_id();
    EXPECT_EQ(client_id.size(), 37u);
    EXPECT_TRUE(client_id.starts_with("conn_"));
    // The search starts at 5 to pass over "conn_"; the 32 characters after it are lower-case
    // hexadecimal without dashes.
    EXPECT_EQ(client_id.find_first_not_of("0123456789abcdef", 5), std::string::npos);
}

}  // namespace
}  // namespace realtime
