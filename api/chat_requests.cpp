/*
 * Turns each chat call into one HTTP request and a typed reply. The methods follow one path:
 * address the request by method and path segments, add query values or a JSON body, then move it
 * into a send helper that names the record to read. The request has to be complete before that
 * move, since nothing can be added to it afterwards. The methods are const and hand nothing to one
 * another; the three decisions on proposals share only the body writer at the top.
 */
#include "api/addressed.h"
#include "api/chat_files.h"
#include "api/chat_sessions.h"
#include "api/client.h"
#include "api/decode_impl.h"
#include "api/proposals.h"
#include "api/record_send.h"

// The project chat's calls: its sessions, their files, and the decisions on an answer's
// proposals.
namespace api {

namespace chat_requests {

// The decision's body: one writer for the acceptance and the dismissal, which differ only in the
// action word and the open page.
json::Body decision(projects::ProjectId const& project, std::string_view proposal, std::string_view action,
                    std::optional<std::uint32_t> active_page)
{
    // The action word enters the body only through the idempotency key, so the path the caller
    // addresses must agree with it. The key is built from the proposal and the action alone:
    // neither the project nor the open page is part of it.
    return json::write_json(proposals::ResolveRequest{project, std::string(proposal),
                                                      proposals::idempotency_key(proposal, action), active_page});
}

}  // namespace chat_requests

using chat_files::ChatFile;
using chat_files::ChatFileEntry;
using chat_sessions::ChatSession;
using chat_sessions::ChatSessionWithMessages;

ApiCall<std::vector<ChatSession>> Client::chat_sessions(std::string_view token, projects::ProjectId const& project) const
{
    // One request with a limit of 50 is all that is made; no further page is asked for.
    Request request = addressed(*this, Method::Get, {"chat", "sessions"});
    request.query("project_id", project).query("limit", "50");
    return send_record<std::vector<ChatSession>>(*this, std::move(request), token);
}

ApiCall<ChatSessionWithMessages> Client::chat_session(std::string_view token, std::string_view session,
                                                      std::optional<std::string_view> message) const
{
    Request request = addressed(*this, Method::Get, {"chat", "sessions", session});
    request.query("limit", "200");
    // The test is for presence, not content: an empty but present id is still put in the query.
    if (message) {
        request.query("message_id", *message);
    }
    return send_record<ChatSessionWithMessages>(*this, std::move(request), token);
}

ApiCall<ChatSession> Client::create_chat_session(std::string_view token, projects::ProjectId const& project,
                                                 std::span<chat_sessions::SeedMessage const> seeds,
                                                 std::optional<std::string_view> title,
                                                 std::optional<std::string_view> id) const
{
    // The views and the span are copied into owned values here. The designated initializers have
    // to keep the order in which CreateRequest declares its members.
    chat_sessions::CreateRequest body{.id = id ? std::optional<std::string>(*id) : std::nullopt,
                                      .project_id = project,
                                      .title = title ? std::optional<std::string>(*title) : std::nullopt,
                                      .messages = {seeds.begin(), seeds.end()}};
    Request request = addressed(*this, Method::Post, {"chat", "sessions"});
    with_body(request, json::write_json(body));
    return send_record<ChatSession>(*this, std::move(request), token);
}

ApiCall<ChatSession> Client::rename_chat_session(std::string_view token, std::string_view session,
                                                 std::optional<std::string_view> title, std::optional<bool> archived) const
{
    // An unset member leaves its key out, so a title of nullopt with archived true sends
    // {"archived":true} and no title. An archived of false is a set value and is sent, unlike
    // nullopt.
    chat_sessions::RenameRequest body{title ? std::optional<std::string>(*title) : std::nullopt, archived};
    Request request = addressed(*this, Method::Patch, {"chat", "sessions", session});
    with_body(request, json::write_json(body));
    return send_record<ChatSession>(*this, std::move(request), token);
}

// Entries carry an id and a path only; a file's content comes from chat_file, one request per
// file.
ApiCall<std::vector<ChatFileEntry>> Client::chat_files(std::string_view token, std::string_view session) const
{
    Request request = addressed(*this, Method::Get, {"chat", "sessions", session, "files"});
    return send_record<std::vector<ChatFileEntry>>(*this, std::move(request), token);
}

ApiCall<ChatFile> Client::chat_file(std::string_view token, std::string_view session, std::string_view file) const
{
    Request request = addressed(*this, Method::Get, {"chat", "sessions", session, "files", file});
    return send_record<ChatFile>(*this, std::move(request), token);
}

ApiCall<proposals::ReplaceAccepted> Client::accept_replace_proposal(std::string_view token,
                                                                    projects::ProjectId const& project,
                                                                    std::string_view proposal,
                                                                    std::uint32_t active_page) const
{
    Request request = addressed(*this, Method::Post, {"proposals", "project-replace", "accept"});
    // The page is always given here, while the other two decisions pass nullopt for it.
    with_body(request, chat_requests::decision(project, proposal, "accept", active_page));
    return send_record<proposals::ReplaceAccepted>(*this, std::move(request), token);
}

ApiCall<void> Client::dismiss_proposal(std::string_view token, projects::ProjectId const& project,
                                       std::string_view proposal) const
{
    Request request = addressed(*this, Method::Post, {"proposals", "dismiss"});
    with_body(request, chat_requests::decision(project, proposal, "dismiss", std::nullopt));
    // This helper is given no token argument, so the bearer token is put on the request before it
    // is sent.
    return send_expecting_nothing<json::Ignored>(std::move(request.bearer(token)));
}

ApiCall<canvas::Card> Client::accept_card_proposal(std::string_view token, projects::ProjectId const& project,
                                                   std::string_view proposal) const
{
    Request request = addressed(*this, Method::Post, {"proposals", "canvas-card", "accept"});
    with_body(request, chat_requests::decision(project, proposal, "accept", std::nullopt));
    // The card arrives wrapped in a CardReply, which is unwrapped here so that callers get the
    // bare card.
    return send<canvas::CardReply>(std::move(request), token)
        .map([](ApiResult<canvas::CardReply> reply) -> ApiResult<canvas::Card> {
            // This has to come before the card is read: a failed reply holds no card and is passed
            // on as the failure.
            ORLITH_TRY(reply);
            return std::move(reply->card);
        });
}

}  // namespace api
