// The stand-in's chat area.

#include "testing/service/chat_area.h"

#include <algorithm>

#include "util/whole_number.h"

namespace standin {

namespace chat_sessions_area {

// Serves chat sessions from the shared library: listing, opening, creating, changing, and reading
// their files. Each route finds its project or chat first and answers not found without it, then
// works on the stored JSON. Creating a session and changing one both set updated_at, and the list
// is sorted by that member, so a changed chat moves up. The routes for decisions on proposals are
// installed alongside these from chat_decisions.cpp.
Reply no_chat() { return not_found("There is no such chat."); }

// A "limit" query value, or `fallback` when there is none or it is no positive number.
std::size_t limit_of(Exchange const& exchange, std::size_t fallback)
{
    auto const text = exchange.query_value("limit");
    auto const value = text ? util::whole_number<std::size_t>(*text) : std::nullopt;
    // A limit of 0 falls back too, so with the fallbacks of 50 and 200 used below the result is at
    // least 1. There is no upper bound.
    return value && *value > 0 ? *value : fallback;
}

// Seed messages of a new session: each {"role": "user"|"assistant", "content": text}.
bool are_seed_messages(Json const& messages)
{
    // An empty list passes and gives a session without messages. System or other roles are
    // refused.
    return messages.is_array() && std::ranges::all_of(messages, [](Json const& message) {
               return message.is_object() && (message["role"] == "user" || message["role"] == "assistant") &&
                      message.contains("content") && message["content"].is_string();
           });
}

}  // namespace chat_sessions_area

void ChatArea::install(Service& service)
{
    install_sessions(service);
    install_decisions(service);
}

void ChatArea::install_sessions(Service& service)
{
    using namespace chat_sessions_area;
    Library& library = *library_;

    // Newest change first, as the sessions menu lists them.
    service.route("GET", api_path("chat/sessions"), signed_in(service, [&library](Exchange const& exchange) {
        auto const project = exchange.query_value("project_id");
        if (!project) {
            return bad_request("A project id is needed.");
        }
        if (!library.project(*project)) {
            return not_found("There is no such project.");
        }
        // Holds pointers to the stored chats, so sorting copies no sessions. They are used only
        // within this request, which adds no chats.
        std::vector<ChatSession const*> found;
        for (auto const& chat : library.chats) {
            if (chat.project_id() == *project) {
                found.push_back(&chat);
            }
        }
        // The times are compared as text, so newest first holds only while library.now() writes
        // times whose text order is their time order. Chats with equal times keep their order in
        // the library.
        std::ranges::stable_sort(found, std::greater{}, [](ChatSession const* chat) { return chat->session["updated_at"].get<std::string>(); });
        Json listed = Json::array();
        for (std::size_t i = 0; i < found.size() && i < limit_of(exchange, 50); ++i) {
            listed.push_back(found[i]->session);
        }
        return ok(listed);
    }));

    // The latest messages up to the limit; with a message id, the stretch of messages around it.
    service.route("GET", api_path("chat/sessions/{}"), signed_in(service, [&library](Exchange const& exchange) {
        ChatSession const* chat = library.chat(exchange.params[0]);
        if (!chat) {
            return no_chat();
        }
        std::size_t const limit = limit_of(exchange, 200);
        std::size_t const count = chat->messages.size();
        // Starts so that the last `limit` messages are shown: with 250 messages and a limit of 200
        // it starts at 50, with 30 messages at 0. The test avoids an unsigned subtraction below
        // zero.
        std::size_t first = count > limit ? count - limit : 0;
        if (auto const wanted = exchange.query_value("message_id")) {
            auto const found = std::ranges::find_if(chat->messages, [&](Json const& message) { return message["id"] == *wanted; });
            if (found == chat->messages.end()) {
                return not_found("There is no such message.");
            }
            std::size_t const at = static_cast<std::size_t>(found - chat->messages.begin());
            // Puts the wanted message near the middle but never starts so late that the stretch
            // comes out short. With 500 messages and a limit of 200, message 250 starts it at 150,
            // message 20 at 0, and message 480 at 300 instead of 380.
            first = std::min(at > limit / 2 ? at - limit / 2 : 0, count > limit ? count - limit : 0);
        }
        Json messages = Json::array();
        for (std::size_t i = first; i < count && i < first + limit; ++i) {
            messages.push_back(chat->messages[i]);
        }
        return ok(Json{{"session", chat->session}, {"messages", std::move(messages)}});
    }));

    service.route("POST", api_path("chat/sessions"), signed_in(service, [&library](Exchange const& exchange) {
        auto body = json_body(exchange);
        auto const project = body ? text_member(*body, "project_id") : std::nullopt;
        if (!project) {
            return bad_request("A project id is needed.");
        }
        if (!library.project(*project)) {
            return not_found("There is no such project.");
        }
        // The project was read from the body, so the body is known to exist here. Each of these
        // members may be left out, but one that is present must have the right type.
        bool const bad_id = body->contains("id") && !(*body)["id"].is_string();
        bool const bad_title = body->contains("title") && !(*body)["title"].is_string();
        bool const bad_messages = body->contains("messages") && !are_seed_messages((*body)["messages"]);
        if (bad_id || bad_title || bad_messages) {
            return Reply::refusal(422, "invalid_chat_session", "The session's id and title are texts, its messages user or assistant texts.");
        }
        std::string const id = body->contains("id") ? (*body)["id"].get<std::string>() : library.new_id("chat");
        // A client may choose the id, but an empty one or one already in use gets a 409, so ids
        // stay unique among the chats.
        if (id.empty() || library.chat(id)) {
            return Reply::refusal(409, "chat_session_exists", "A chat with that id exists.");
        }
        // One reading of the clock fills both times, so the session is built with created_at equal
        // to updated_at.
        std::string const at = library.now();
        ChatSession chat{Json{{"id", id}, {"project_id", *project}, {"title", body->value("title", "")}, {"archived", false},
                              {"created_at", at}, {"updated_at", at}},
                         {},
                         {},
                         true};
        // The seeds were checked above, so both get calls find strings. They are added in the
        // order given, before the chat joins the library.
        for (auto const& seed : body->value("messages", Json::array())) {
            library.add_chat_message(chat, seed["role"].get<std::string>(), seed["content"].get<std::string>(), nullptr);
        }
        library.chats.push_back(std::move(chat));
        // `chat` has been moved from, so the reply reads the stored session.
        return ok(library.chats.back().session, 201);
    }));

    service.route("PATCH", api_path("chat/sessions/{}"), signed_in(service, [&library](Exchange const& exchange) {
        ChatSession* chat = library.chat(exchange.params[0]);
        if (!chat) {
            return no_chat();
        }
        auto body = json_body(exchange);
        // Both members are checked before either is written, so a wrong archived flag does not
        // leave a new title behind. An empty object passes and only renews updated_at.
        if (!body || (body->contains("title") && !(*body)["title"].is_string()) ||
            (body->contains("archived") && !(*body)["archived"].is_boolean())) {
            return bad_request("A title is a text and archived a flag.");
        }
        if (body->contains("title")) {
            chat->session["title"] = (*body)["title"];
        }
        if (body->contains("archived")) {
            chat->session["archived"] = (*body)["archived"];
        }
        chat->session["updated_at"] = library.now();
        return ok(chat->session);
    }));

    // A seeded session whose answers made no files has no file list at all.
    service.route("GET", api_path("chat/sessions/{}/files"), signed_in(service, [&library](Exchange const& exchange) {
        ChatSession const* chat = library.chat(exchange.params[0]);
        if (!chat) {
            return no_chat();
        }
        // With lists_files set, a chat without files answers an empty list; without it, the same
        // chat answers 404.
        if (chat->files.empty() && !chat->lists_files) {
            return Reply::refusal(404, "chat_files_not_found", "This chat has no files.");
        }
        Json listed = Json::array();
        for (auto const& file : chat->files) {
            // Gives only the id and path; the next route returns the whole file record.
            listed.push_back(Json{{"id", file["id"]}, {"path", file["path"]}});
        }
        return ok(listed);
    }));

    service.route("GET", api_path("chat/sessions/{}/files/{}"), signed_in(service, [&library](Exchange const& exchange) {
        ChatSession const* chat = library.chat(exchange.params[0]);
        if (!chat) {
            return no_chat();
        }
        // Searches this chat alone, so the id of a file in another chat is not found.
        auto const found = std::ranges::find_if(chat->files, [&](Json const& file) { return file["id"] == exchange.params[1]; });
        if (found == chat->files.end()) {
            return Reply::refusal(404, "chat_file_not_found", "There is no such file in this chat.");
        }
        return ok(*found);
    }));
}

}  // namespace standin
