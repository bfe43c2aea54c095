#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "api/tests/fixed_token.h"
#include "api/websocket.h"
#include "collab/tests/session_support.h"
#include "testing/service/collab_room.h"
#include "testing/service/service.h"
#include "util/base64.h"

// Live pages end to end: the real socket against the stand-in's collaboration room, the live
// connection task on a clock the test moves, and a small writer that does what the writing view
// does with a room's events and reactions.
namespace collab::session::live {

using api::testing_support::FixedToken;
using namespace std::chrono_literals;


inline document::Document doc(std::string_view content)
{
    return document::Document::from_page_content(fmt::format(R"({{"type":"doc","content":{}}})", content)).value();
}

inline std::string paragraphs(std::initializer_list<std::string_view> texts)
{
    std::string list = "[";
    for (auto text : texts) {
        list += fmt::format(R"({}{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}})", list.size() > 1 ? "," : "", text);
    }
    return list + "]";
}

// One writer with a live page: its session, connection task, room and what it has seen.
struct Writer {
    std::shared_ptr<runtime::TestDispatcher> dispatcher = std::make_shared<runtime::TestDispatcher>();
    std::optional<Session> session;
    room::Room room;
    std::optional<RoomLink> link;
    std::optional<runtime::Receiver<RoomEvent>> events;
    document::Document page = document::Document::empty();
    std::vector<RoomEvent> heard;
    std::vector<room::Reaction> outcomes;  // Refused, EpochEnded, Unavailable, ReadOnly
    document::Document source = document::Document::empty();

    Writer(Endpoint const& endpoint, std::string_view page_id, std::string token = "id-token") : room(page_id)
    {
        start(Session::create(endpoint, std::make_shared<FixedToken>(std::move(token)), "project-1"),
              runtime::dispatcher_clock(dispatcher));
    }
    // Over any gateway, with the task on any clock (against a real server, the application's).
    Writer(std::shared_ptr<Gateway> gateway, std::string_view page_id, std::shared_ptr<runtime::Clock> clock,
           QuietLimits quiet = {})
        : room(page_id)
    {
        start(Session::create(std::move(gateway), "project-1", quiet), std::move(clock));
    }

    void start(std::pair<Session, ConnectionTask> made, std::shared_ptr<runtime::Clock> clock)
    {
        session.emplace(std::move(made.first));
        std::move(made.second).start(std::move(clock));
        auto [joined, receiver] = session->join(room.name());
        link.emplace(std::move(joined));
        events.emplace(std::move(receiver));
    }
    ~Writer()
    {
        link.reset();
        session.reset();
        dispatcher->run_until_parked();
    }

    // Acts on every event the live connection has sent, as the writing view would.
    void pump()
    {
        dispatcher->run_until_parked();
        while (auto event = events->try_recv()) {
            heard.push_back(*event);
            if (std::holds_alternative<event::Connected>(*event)) {
                link->authenticate(room.held(), room.join_frame());
            } else if (std::holds_alternative<event::KeepAlive>(*event)) {
                link->command(command::Send{room.join_frame()});
            } else if (auto const* granted = std::get_if<event::Granted>(&*event)) {
                room.set_role(granted->role);
            } else if (auto const* received = std::get_if<event::Received>(&*event)) {
                react(room.receive(received->message));
            }
            dispatcher->run_until_parked();
        }
    }

    void react(room::Reactions const& reactions)
    {
        for (auto const& reaction : reactions) {
            if (auto const* send = std::get_if<room::reaction::Send>(&reaction)) {
                link->command(command::Send{send->frame});
            } else if (std::holds_alternative<room::reaction::Convert>(reaction)) {
                link->command(command::Send{room.convert(source, 3)});
            } else if (std::holds_alternative<room::reaction::Opened>(reaction) ||
                       std::holds_alternative<room::reaction::Changed>(reaction)) {
                if (room.state() == room::RoomState::Open) {
                    page = room.content().value();
                }
            } else if (std::holds_alternative<room::reaction::Authenticate>(reaction)) {
                link->authenticate(room.held());
            } else if (!std::holds_alternative<room::reaction::SaveStatus>(reaction)) {
                outcomes.push_back(reaction);
            }
        }
    }

    // What the writer typed stays in `page` (the writing view keeps it as the local draft) also
    // when the room does not take it.
    void edit(document::Document const& next)
    {
        if (auto frame = room.write(page, next)) {
            link->command(command::Send{*frame});
        }
        page = next;
        dispatcher->run_until_parked();
    }

    bool heard_last(RoomEvent const& event) const { return !heard.empty() && heard.back() == event; }
    std::size_t losses() const { return static_cast<std::size_t>(std::ranges::count(heard, RoomEvent(event::Disconnected{}))); }
    // Whether the room was authenticated again since the socket was last lost.
    bool back() const
    {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (*it == RoomEvent(event::Disconnected{})) {
                return false;
            }
            if (*it == RoomEvent(event::Received{wire::Authenticated{false}})) {
                return true;
            }
        }
        return false;
    }
};

class LivePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = standin::Service::start({.seeded_chats = false});
        runtime = api::IoRuntime::start();
        auto http = api::http_client_builder().value().build(*runtime).value();
        auto client = api::Client::create(http, *api::Url::parse(service->http_base())).value();
        auto sockets = api::websocket_client_builder().value().build(*runtime).value();
        auto address = *api::Url::parse(fmt::format("ws://{}{}", service->http_origin().substr(7), standin::CollabRoomArea::path));
        endpoint = Endpoint::create(client, sockets, address).value();
    }

    standin::CollabRoomArea& rooms() { return service->area<standin::CollabRoomArea>(); }

    // Runs both writers until `done` holds (real sockets take real, if short, time).
    bool until(std::vector<Writer*> writers, std::function<bool()> const& done)
    {
        auto const give_up = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < give_up) {
            for (auto* writer : writers) {
                writer->pump();
            }
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // A page the room already holds, in epoch 1.
    void seed(std::string_view page_id, std::string_view content)
    {
        room::Room seeder("seed");
        seeder.set_role(CollaborationRole::Owner);
        auto convert = seeder.convert(doc(content), 1);
        auto message = std::get<wire::Stateless>(std::get<wire::RoomMessage>(*wire::read(convert)).message);
        rooms().put(standin::CollabRoomArea::page_key(page_id), state_of_convert(message.text), 1);
    }

    // The Base64 state of a "convert" message, decoded.
    static Bytes state_of_convert(std::string const& text)
    {
        auto const start = text.find(R"("state":")") + 9;
        return *util::base64::decode(text.substr(start, text.find('"', start) - start));
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<Endpoint> endpoint;
};

}  // namespace collab::session::live
