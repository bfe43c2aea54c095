#include "api/client.h"
#include "api/vael/replies.h"

namespace api {

namespace {

// A 2xx body read as T from its text; any other status is the service's refusal.
template <typename T>
ApiResult<T> decode_vael(std::uint16_t status, std::string_view body)
{
    if (static_cast<std::uint16_t>(status - 200) >= 100) {
        return std::unexpected(ApiError::rejected(Rejection::from_response(status, body)));
    }
    auto record = json::read_text<T>(body);
    if (!record) {
        return std::unexpected(ApiError::decode(std::move(record.error())));
    }
    return std::move(*record);
}

template <typename T>
ApiCall<T> send_vael(Client const& client, Request request, std::string_view token)
{
    return client.exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<T> {
        ORLITH_TRY(reply);
        return decode_vael<T>(reply->status, reply->body);
    });
}

template <typename T>
Request& with_record(Request& request, T const& record)
{
    auto body = json::write_json(record);
    if (!body) {
        return request.fail(fmt::format("the JSON body could not be written: {}", body.error()));
    }
    return request.json_body(std::move(*body));
}

}  // namespace

ApiCall<vael::History> Client::vael_history(std::string_view token, vael::ConversationId const& conversation) const
{
    return send_vael<vael::History>(*this, Request(Method::Get, endpoint({"vael", "conversations", conversation.text})),
                                    token);
}

ApiCall<vael::run::Conversation> Client::create_vael_conversation(std::string_view token,
                                                                  vael::NewConversation const& conversation) const
{
    Request request(Method::Post, endpoint({"vael", "conversations"}));
    with_record(request, conversation);
    return send_vael<vael::run::Conversation>(*this, std::move(request), token);
}

ApiCall<vael::RunChat> Client::continue_vael_in_chat(std::string_view token, vael::RunId const& run,
                                                     std::string_view project_id) const
{
    Request request(Method::Post, endpoint({"vael", "runs", run.text, "chat"}));
    json::Writer writer;
    writer.begin_object().key("project_id").string(project_id).end_object();
    auto body = std::move(writer).finish();
    if (!body) {
        request.fail(fmt::format("the JSON body could not be written: {}", body.error()));
    } else {
        request.json_body(std::move(*body));
    }
    return send_vael<vael::RunChat>(*this, std::move(request), token);
}

ApiCall<vael::Dismissed> Client::dismiss_vael_utterance(std::string_view token, std::string_view utterance) const
{
    Request request(Method::Delete, endpoint({"vael", "utterances", utterance}));
    return exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<vael::Dismissed> {
        ORLITH_TRY(reply);
        if (reply->status == 204) {
            return vael::Dismissed{};
        }
        return decode_vael<vael::Dismissed>(reply->status, reply->body);
    });
}

ApiCall<vael::Claim> Client::claim_vael_action(std::string_view token, vael::ActionId const& action) const
{
    Request request(Method::Post, endpoint({"vael", "actions", action.text, "execute"}));
    request.json_body(std::string(vael::empty_body));
    return send_vael<vael::Claim>(*this, std::move(request), token);
}

ApiCall<vael::SavedReceipt> Client::execute_vael_action(std::string_view token, vael::ActionId const& action) const
{
    Request request(Method::Post, endpoint({"vael", "actions", action.text, "execute"}));
    request.json_body(std::string(vael::empty_body));
    return send_vael<vael::SavedReceipt>(*this, std::move(request), token);
}

ApiCall<vael::ActionRecord> Client::vael_action_record(std::string_view token, vael::ActionId const& action) const
{
    return send_vael<vael::ActionRecord>(*this, Request(Method::Get, endpoint({"vael", "actions", action.text})),
                                         token);
}

ApiCall<vael::SavedReceipt> Client::post_vael_receipt(std::string_view token, vael::ActionId const& action,
                                                      vael::ReceiptBody const& body) const
{
    Request request(Method::Post, endpoint({"vael", "actions", action.text, "receipt"}));
    with_record(request, body);
    return send_vael<vael::SavedReceipt>(*this, std::move(request), token);
}

}  // namespace api
