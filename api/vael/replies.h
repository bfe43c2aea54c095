#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "api/json/record.h"
#include "api/vael/ids.h"
#include "api/vael/run.h"

// The companion's REST replies and the bodies the application sends.
namespace api::vael {

// The hold on an action the application carries out itself. The token goes back unchanged with
// the receipt and nowhere else: it is never shown or logged.
struct Claim {
    run::Action action;
    std::string token;
    bool operator==(Claim const&) const = default;
};

// The reply to a posted receipt or an executed action: the receipt as saved (its fields at the top
// level of the reply), the run after it and the events that followed.
struct SavedReceipt {
    run::Receipt receipt;
    std::optional<run::Run> run;
    std::vector<run::Event> events;
    bool operator==(SavedReceipt const&) const = default;
};

// An action as the service holds it, with its receipt once one is saved.
struct ActionRecord {
    run::Action action;
    std::optional<run::Receipt> receipt;
    bool operator==(ActionRecord const&) const = default;
};

struct History {
    run::Conversation conversation;
    std::vector<run::Message> messages;
    std::vector<run::Run> runs;
    bool operator==(History const&) const = default;
};

// Where a companion answer continues in the chat panel. The chat session arrives as JSON, kept
// whole for the chat sessions' own reader.
struct RunChat {
    std::string session_id;
    std::string project_id;
    std::optional<json::JsonText> chat;
    bool operator==(RunChat const&) const = default;
};

// The transcript of a dictated message.
struct Utterance {
    std::string id;
    std::string text;
    bool operator==(Utterance const&) const = default;
};

// The acknowledgement of a dismissed utterance.
struct Dismissed {
    bool operator==(Dismissed const&) const = default;
};

// The body of a conversation the application creates.
struct NewConversation {
    ConversationId id;
    std::string title;
};

// The body that continues a run's conversation in a chat of the project (empty: none).
struct ChatContinuation {
    projects::ProjectId project_id;
};

// The body with which the application posts the receipt of an action it carried out.
struct ReceiptBody {
    std::string token;
    run::Receipt receipt;
};

// The body of the execute request.
inline constexpr std::string_view empty_body = "{}";

// The receipts the companion turn keeps: one per action and outcome.
using ReceiptKey = std::pair<ActionId, run::Outcome>;

// Reads an utterance from the speech-turn reply's text.
[[nodiscard]] std::expected<Utterance, DecodeError> read_utterance(std::string_view body);

}  // namespace api::vael

template <>
struct std::hash<api::vael::ReceiptKey> {
    std::size_t operator()(api::vael::ReceiptKey const& key) const noexcept
    {
        return std::hash<api::vael::ActionId>{}(key.first) * 31 + static_cast<std::size_t>(key.second);
    }
};

namespace util::json {

namespace vv = api::vael;

template <>
struct Schema<vv::Claim> {
    static constexpr std::string_view name = "Claim";
    static constexpr auto fields = std::tuple{required("action", &vv::Claim::action), required("token", &vv::Claim::token)};
};
template <>
struct Schema<vv::ActionRecord> {
    static constexpr std::string_view name = "ActionRecord";
    static constexpr auto fields =
        std::tuple{required("action", &vv::ActionRecord::action), optional("receipt", &vv::ActionRecord::receipt)};
};
template <>
struct Schema<vv::History> {
    static constexpr std::string_view name = "History";
    static constexpr auto fields = std::tuple{required("conversation", &vv::History::conversation),
                                              required("messages", &vv::History::messages),
                                              required("runs", &vv::History::runs)};
};
template <>
struct Schema<vv::RunChat> {
    static constexpr std::string_view name = "RunChat";
    static constexpr auto fields = std::tuple{required("session_id", &vv::RunChat::session_id),
                                              required("project_id", &vv::RunChat::project_id),
                                              optional("chat", &vv::RunChat::chat)};
};
template <>
struct Schema<vv::Utterance> {
    static constexpr std::string_view name = "Utterance";
    static constexpr auto fields = std::tuple{required("id", &vv::Utterance::id), required("text", &vv::Utterance::text)};
};
template <>
struct Schema<vv::NewConversation> {
    static constexpr std::string_view name = "NewConversation";
    static constexpr auto fields =
        std::tuple{required("id", &vv::NewConversation::id), required("title", &vv::NewConversation::title)};
};
template <>
struct Schema<vv::ChatContinuation> {
    static constexpr std::string_view name = "ChatContinuation";
    static constexpr auto fields = std::tuple{required("project_id", &vv::ChatContinuation::project_id)};
};
template <>
struct Schema<vv::ReceiptBody> {
    static constexpr std::string_view name = "ReceiptBody";
    static constexpr auto fields =
        std::tuple{required("token", &vv::ReceiptBody::token), required("receipt", &vv::ReceiptBody::receipt)};
};

// Written by its table: the receipt's three fields, then "run" and "events" when there are any.
template <>
struct Schema<vv::SavedReceipt> {
    static constexpr std::string_view name = "SavedReceipt";
    static constexpr auto fields = std::tuple{flattened(&vv::SavedReceipt::receipt), optional("run", &vv::SavedReceipt::run),
                                              defaulted("events", &vv::SavedReceipt::events)};
};

// Read from an object only: "run" and "events" as they come, the receipt's three fields set aside
// and read from the parsed value when the object has ended.
template <>
struct Codec<vv::SavedReceipt> {
    [[nodiscard]] static Got<vv::SavedReceipt> read(Node const& node, Source const& source);
    static void write(Writer& writer, vv::SavedReceipt const& saved) { write_record(writer, saved); }
};

// Any object (its members skipped) or an empty array.
template <>
struct Codec<vv::Dismissed> {
    [[nodiscard]] static Got<vv::Dismissed> read(Node const& node, Source const& source);
    static void write(Writer& writer, vv::Dismissed const&) { writer.begin_object().end_object(); }
};

}  // namespace util::json
