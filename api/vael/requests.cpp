// The companion's REST requests: history, conversations, utterances and actions.

#include "api/addressed.h"
#include "api/client.h"
#include "api/decode_impl.h"
#include "api/vael/replies.h"
#include "api/record_send.h"

namespace api {

ApiCall<vael::History> Client::vael_history(std::string_view token, vael::ConversationId const& conversation) const
{
    return send_record<vael::History>(*this, addressed(*this, Method::Get, {"vael", "conversations", conversation.text}),
                                    token);
}

// The conversation's id is chosen on this side and sent with the title; the reply is the
// conversation as a run::Conversation, not the body sent.
ApiCall<vael::run::Conversation> Client::create_vael_conversation(std::string_view token,
                                                                  vael::NewConversation const& conversation) const
{
    Request request = addressed(*this, Method::Post, {"vael", "conversations"});
    // The body has to be in place before the request is moved into the send below.
    with_body(request, json::write_json(conversation));
    return send_record<vael::run::Conversation>(*this, std::move(request), token);
}

// An empty `project_id` is still written, as an empty string, because ChatContinuation's schema
// requires the field.
ApiCall<vael::RunChat> Client::continue_vael_in_chat(std::string_view token, vael::RunId const& run,
                                                     std::string_view project_id) const
{
    Request request = addressed(*this, Method::Post, {"vael", "runs", run.text, "chat"});
    with_body(request, json::write_json(vael::ChatContinuation{std::string(project_id)}));
    return send_record<vael::RunChat>(*this, std::move(request), token);
}

ApiCall<vael::Dismissed> Client::dismiss_vael_utterance(std::string_view token, std::string_view utterance) const
{
    Request request = addressed(*this, Method::Delete, {"vael", "utterances", utterance});
    // The exchange is made directly, with the bearer token added here, because the status has to
    // be seen before any decoding.
    return exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<vael::Dismissed> {
        ORLITH_TRY(reply);
        // A 204 carries no body, and an empty text is not JSON, so decoding it would turn a
        // successful dismissal into an error.
        if (reply->status == 204) {
            return vael::Dismissed{};
        }
        return decode_record<vael::Dismissed>(reply->status, reply->body);
    });
}

// Sends the same request as `execute_vael_action`; only the reply expected differs. Here it must
// hold "action" and "token", there the receipt's fields. Choosing the wrong one shows up as a
// decode error only after the service has received the request, so the caller must know beforehand
// which kind of action it has.
ApiCall<vael::Claim> Client::claim_vael_action(std::string_view token, vael::ActionId const& action) const
{
    Request request = addressed(*this, Method::Post, {"vael", "actions", action.text, "execute"});
    request.json_body(std::string(vael::empty_body));
    return send_record<vael::Claim>(*this, std::move(request), token);
}

ApiCall<vael::SavedReceipt> Client::execute_vael_action(std::string_view token, vael::ActionId const& action) const
{
    Request request = addressed(*this, Method::Post, {"vael", "actions", action.text, "execute"});
    // The body is already JSON text, so it is set as it stands and not passed through
    // `write_json`.
    request.json_body(std::string(vael::empty_body));
    return send_record<vael::SavedReceipt>(*this, std::move(request), token);
}

// Only reads: unlike the two calls above it posts nothing to "execute". A record without a receipt
// decodes normally, so the caller has to check for one.
ApiCall<vael::ActionRecord> Client::vael_action_record(std::string_view token, vael::ActionId const& action) const
{
    return send_record<vael::ActionRecord>(*this, addressed(*this, Method::Get, {"vael", "actions", action.text}),
                                         token);
}

// Two tokens are in play: `token` authorises the request as its bearer, while `body.token` is the
// one from the claim and travels inside the JSON. They must not be swapped.
ApiCall<vael::SavedReceipt> Client::post_vael_receipt(std::string_view token, vael::ActionId const& action,
                                                      vael::ReceiptBody const& body) const
{
    Request request = addressed(*this, Method::Post, {"vael", "actions", action.text, "receipt"});
    with_body(request, json::write_json(body));
    return send_record<vael::SavedReceipt>(*this, std::move(request), token);
}

}  // namespace api
