#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "api/proposals.h"
#include "realtime/chat/event.h"
#include "realtime/chat/request.h"
#include "realtime/realtime.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/chat_event.h"
#include "workspace/chat/composer/composer.h"
#include "connection/connection.h"

// The composer at the foot of a project's canvas. A request goes over the realtime channel with
// the canvas as its context; what comes back is an answer shown above the composer, a failure
// sentence in the same place, or one proposed card, which the service is asked to accept and which
// is written into the canvas a few characters at a time while the writer watches.
namespace workspace::canvas::chat {

inline constexpr std::string_view log_target = "workspace::canvas::chat";
inline constexpr std::string_view placeholder = "Ask, create, or update anything on this canvas...";

inline constexpr std::string_view request_failed = "The card request failed. Please try again.";
inline constexpr std::string_view unfinished = "Canvas couldn't finish this request. Please try again.";
inline constexpr std::string_view refused = "Orlith isn't designed to work with this type of content.";
inline constexpr std::string_view not_saved = "The card couldn't be saved. Please try again.";

// A proposed card is written in this many characters (Unicode scalars) each tick: about 2,000 a second.
inline constexpr std::size_t reveal_characters = 32;
inline constexpr std::chrono::milliseconds reveal_delay{16};

// One request from start to finish.
struct Execution {
    // Where a card this request creates is moved, in world units.
    std::optional<camera::Point> placement;
    // The accepted proposal's body, being written into `writing_card`.
    std::string card_text;
    // The answer streamed so far.
    std::string reply;
    // Kept only when the request's context has a focus card.
    std::optional<Target> target;
    std::optional<api::canvas::CardId> writing_card;
    // At most one per request.
    std::optional<api::proposals::CardProposal> proposal;
    // Dropping any of the three tasks stops it.
    vorn::Task<void> request;
    std::optional<vorn::Task<void>> writer;
    std::optional<vorn::Task<void>> accepting;
    // Which acceptance `accepting` runs, so that its result is told from one let finish after an
    // earlier request ended.
    std::uint64_t acceptance = 0;
    // Characters of `card_text` written so far.
    std::size_t revealed = 0;
    bool accepted = false;
    bool ended = false;
};

class CanvasChat {
public:
    // `realtime` is none where the deployment offers no realtime channel: a request then fails.
    CanvasChat(connection::Connection connection, std::optional<realtime::Realtime> realtime, api::projects::ProjectId project_id,
               vorn::Window& window, vorn::Context<CanvasChat>& cx);

    // ---- requests (chat.cpp) ----
    // Starts a request; false when one is under way, the composer is not ready or it hands over no
    // attachments.
    bool execute(std::string prompt, std::optional<realtime::chat::CanvasContext> context, bool include_attachments,
                 std::optional<camera::Point> placement, vorn::Context<CanvasChat>& cx);
    // One item of the request's stream: an event or the channel's error.
    void received(std::expected<realtime::chat::ChatEvent, realtime::RealtimeError> item, vorn::Context<CanvasChat>& cx);
    // The run ended: its stream closed, or the service reported it complete with its success.
    void end(bool completed, vorn::Context<CanvasChat>& cx);
    // Drops the request under way; what is on show stays.
    void cancel(vorn::Context<CanvasChat>& cx);
    void fail(std::string_view text, vorn::Context<CanvasChat>& cx);
    void set_target(std::optional<Target> target, vorn::Context<CanvasChat>& cx);
    // Puts the text into the composer and focuses it; nothing is sent.
    void focus_composer(std::string_view text, vorn::Window& window, vorn::Context<CanvasChat>& cx);
    // The composer can start a request, whatever its message says.
    bool ready(vorn::App& app) const;
    bool under_way() const { return execution.has_value(); }

    // ---- the proposed card (chat_card.cpp) ----
    void propose(api::proposals::CardProposal proposal, vorn::Context<CanvasChat>& cx);
    void start_writing(api::canvas::CardId const& id, vorn::Context<CanvasChat>& cx);
    // One tick of the writing; true while more is to come.
    bool reveal(vorn::Context<CanvasChat>& cx);
    void finish_if_done(vorn::Context<CanvasChat>& cx);

    // ---- the view (chat_view.cpp) ----
    void dismiss_answer(vorn::Window& window, vorn::Context<CanvasChat>& cx);
    // Files dropped from outside the application; ignored while a request is under way.
    void drop_paths(std::vector<std::filesystem::path> paths, vorn::Context<CanvasChat>& cx);
    vorn::AnyElement render(vorn::Window& window, vorn::Context<CanvasChat>& cx);

    connection::Connection connection;
    std::optional<realtime::Realtime> realtime;
    api::projects::ProjectId project_id;
    vorn::Entity<workspace::chat::composer::Composer> composer;
    std::optional<Target> target;
    std::optional<Execution> execution;
    std::optional<util::SharedString> answer;
    std::optional<util::SharedString> outcome;
    // Acceptances of requests that ended while the service was answering them, by their number.
    // Dropping one would not call back a request the service may already have taken, so each is
    // let finish and the card is then shown as the service holds it.
    std::map<std::uint64_t, vorn::Task<void>> settling;
    vorn::Subscription composer_events;

private:
    void composer_event(workspace::chat::composer::ComposerEvent const& event, vorn::Context<CanvasChat>& cx);
    void set_turn(workspace::chat::composer::TurnPhase phase, vorn::Context<CanvasChat>& cx);
    void accepted(std::uint64_t acceptance, connection::RequestResult<api::canvas::Card> result, vorn::Context<CanvasChat>& cx);
    // The result of an acceptance whose request had already ended.
    void settled(std::uint64_t acceptance, connection::RequestResult<api::canvas::Card> result, vorn::Context<CanvasChat>& cx);

    std::uint64_t acceptances_ = 0;
};

}  // namespace workspace::canvas::chat
