// Voice messages: the microphone opens while the conversation is made sure of, the recording fills
// the dictation bar's meter, and the service's transcript goes into the message field, sent at
// once when the writer pressed "Send to Vael".

#include <utility>

#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/connection.h"
#include "connection/on_main.h"
#include "companion/dictation/voice_messages.h"
#include "companion/dock/dock.h"
#include "companion/links.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

using Ensured = std::expected<api::vael::ConversationId, util::SharedString>;

}  // namespace

// Starts a voice message. Its path runs through the states of voice_: the task here ends in
// dictation_connected, which starts listening; heard collects the frames; finish_dictation stops
// the microphone; recorded posts the sound; and written_down fills the message field. Each state
// owns the task that works for it, so replacing the state cancels that work.
void Vael::dictate(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // A failed message does not count as under way, so dictating again replaces it and its
    // sentence.
    if (voice_->under_way()) {
        return;
    }
    pause_walkthrough(cx);
    dock_->show();
    if (links_->realtime()) {
        // Opened now, the channel is ready by the time the transcript comes back.
        links_->realtime()->prewarm();
    }
    // Spawned before the conversation is awaited, so the two waits overlap instead of adding up.
    auto opening = cx.background_executor().spawn([]() -> vorn::Task<Opened> { co_return audio::Audio::open(); });
    auto task = cx.spawn_in(window, [opening = std::move(opening), kept = exchange_->conversation(), connection = links_->connection(),
                                     voice = api::vael::VoiceId{api::vael::VoiceId::create()}](
                                        vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        auto conversation = co_await ensure_conversation(kept, std::string(dictation::conversation_title), connection, cx.app(), cx.window());
        auto microphone = co_await std::move(opening);
        auto connected = cx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                v.dictation_connected(std::move(conversation), std::move(microphone), std::move(voice), window, c);
            }).has_value();
        });
        // The outer result is empty when the window could not be updated, the inner one is false
        // when the companion itself is gone; either way there is no one left to tell.
        if (!connected || !*connected) {
            util::log::debug(dictation::target, "Vael went as its microphone opened");
        }
    });
    voice_->connect(std::move(task));
    cx.notify();
}

void Vael::dictation_connected(Ensured conversation, Opened microphone, api::vael::VoiceId voice, vorn::Window& window,
                               vorn::Context<Vael>& cx)
{
    // The task that calls this is the state's own; replacing the state below ends it here.
    if (!voice_->connecting()) {
        return;
    }
    if (!conversation) {
        dictation_failed(std::move(conversation.error()), cx);
        return;
    }
    // Kept before the microphone is looked at, so a microphone that fails to open does not cost
    // the conversation just made.
    keep_conversation(*conversation, cx);
    if (!microphone) {
        dictation_failed(util::SharedString(microphone.error().message()), cx);
        return;
    }
    auto [audio, events] = std::move(*microphone);
    audio.order(audio::Order::Record);
    auto shared = std::make_shared<audio::Events>(std::move(events));
    // This replaces the connecting state and with it the task that is running this method, so all
    // that is needed from it has been moved out first. The returned reference lets the listening
    // task be attached once the state is in place.
    auto& listening = voice_->listen(dictation::Listening{std::move(audio), shared, std::move(*conversation), std::move(voice), {}, std::nullopt});
    listening.listening = dictation_opened(std::move(shared), window, cx);
    cx.notify();
}

// Hands the events to heard one at a time on the main thread. The loop ends when the channel has
// no more to give or when the window or the companion is gone; it is also cut short when
// finish_dictation drops the task.
vorn::Task<void> Vael::dictation_opened(dictation::SharedEvents events, vorn::Window& window, vorn::Context<Vael>& cx)
{
    return cx.spawn_in(window, [events = std::move(events)](vorn::WeakEntity<Vael> self, vorn::AsyncWindowContext cx) -> vorn::Task<void> {
        while (auto event = co_await events->recv()) {
            auto alive = cx.update([&](vorn::Window& window, vorn::App& app) {
                return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.heard(*event, window, c); }).has_value();
            });
            if (!alive || !*alive) {
                co_return;
            }
        }
    });
}

void Vael::heard(audio::AudioEvent const& event, vorn::Window& window, vorn::Context<Vael>& cx)
{
    if (auto const* error = std::get_if<audio::AudioError>(&event)) {
        dictation_failed(util::SharedString(error->message()), cx);
        return;
    }
    auto* listening = voice_->listening();
    // A late event that finds another state, or a frame the recording refused, changes nothing and
    // needs no new render.
    if (listening == nullptr || !listening->recording.append(std::get<audio::Frame>(event))) {
        return;
    }
    cx.notify();
    // At the 30 second limit the message finishes by itself, unsent, so that the writer can read
    // the transcript first.
    if (listening->recording.full()) {
        finish_dictation(false, window, cx);
    }
}

void Vael::finish_dictation(bool send_it, vorn::Window& window, vorn::Context<Vael>& cx)
{
    auto* listening = voice_->listening();
    if (listening == nullptr) {
        return;
    }
    // Stops the reader before the rest of the events are drained in recorded, so that the two
    // never compete for a frame.
    listening->listening.reset();
    // The task takes the microphone, events and ids out of the listening state, but not the
    // recording, which moves into the next state below. The listening pointer is dead once
    // write_down has replaced that state.
    auto task = cx.spawn_in(window, [microphone = std::move(listening->microphone), events = std::move(listening->events),
                                     conversation = std::move(listening->conversation), voice = std::move(listening->voice),
                                     connection = links_->connection(), send_it](vorn::WeakEntity<Vael> self,
                                                                       vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
        // Finishing waits for the capture thread, so it waits on the background executor.
        auto finished = co_await cx.app().background_executor().spawn(
            [microphone = std::move(microphone)]() mutable -> vorn::Task<std::expected<void, audio::AudioError>> {
                co_return std::move(microphone).finish();
            });
        auto request = cx.update([&](vorn::Window&, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { return v.recorded(finished, *events, voice, conversation, c); });
        });
        if (!request || !*request) {
            util::log::debug(dictation::target, "Vael went as a dictation was written down");
            co_return;
        }
        // The window and the companion were there, but recorded returned no request: it has
        // already shown a failure, or the message was no longer being written down.
        if (!**request) {
            co_return;
        }
        auto written = co_await std::move(***request);
        auto applied = cx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.written_down(std::move(written), send_it, window, c); });
        });
        if (!applied || !*applied) {
            util::log::debug(dictation::target, "Vael went as a dictation was written down");
        }
    });
    voice_->write_down(dictation::WritingDown{std::move(listening->recording), std::move(task)});
    cx.notify();
}

// Completes the recording with what the listening task had not read and starts the transcription.
// Returns nothing when there is no request to wait for.
std::optional<vorn::Task<connection::RequestResult<api::vael::Utterance>>> Vael::recorded(
    std::expected<void, audio::AudioError> const& finished, audio::Events& events, api::vael::VoiceId const& voice,
    api::vael::ConversationId const& conversation, vorn::Context<Vael>& cx)
{
    if (!finished) {
        dictation_failed(util::SharedString(finished.error().message()), cx);
        return std::nullopt;
    }
    auto* writing = voice_->writing_down();
    if (writing == nullptr) {
        return std::nullopt;
    }
    // The capture flushed its last sound before it finished; the meter stays as it was.
    while (auto event = events.try_recv()) {
        if (auto const* error = std::get_if<audio::AudioError>(&*event)) {
            dictation_failed(util::SharedString(error->message()), cx);
            return std::nullopt;
        }
        (void)writing->recording.append(std::get<audio::Frame>(*event), false);
    }
    // Measured after the draining, so that sound flushed at the very end still counts towards the
    // tenth of a second.
    if (writing->recording.bytes.size() < dictation::shortest) {
        dictation_failed(util::SharedString(dictation::too_short), cx);
        return std::nullopt;
    }
    return dictation::transcribe_dictation(links_->connection(), writing->recording.bytes, voice, conversation, cx);
}

void Vael::written_down(connection::RequestResult<api::vael::Utterance> written, bool send_it, vorn::Window& window,
                        vorn::Context<Vael>& cx)
{
    if (!written) {
        util::log::info(dictation::target, "Vael's dictation could not be written down: {}", written.error());
        exchange_->doubt_conversation();
        dictation_failed(dictation::not_written_down(written.error()), cx);
        return;
    }
    // Returns the state to idle, which drops the task that called this; the method goes on with
    // its own copy of the reply. The transcript is remembered before the field is sent, so
    // spoken() can already recognise it.
    voice_->written_down(written->text);
    dismiss_utterance(written->id, cx);
    links_->message_field().update(cx, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
        // Replaces the whole field, including anything typed while the message was under way.
        area.content.replace(0, area.content.text.size(), written->text);
        c.notify();
    });
    // Unsent, the transcript needs a field the writer can edit: one already open takes the focus,
    // otherwise open_field is called.
    if (send_it) {
        send(window, cx);
    } else if (dock_->follow_up_open() || !dock_->launcher()) {
        if (auto* input = window.input()) {
            input->focus(links_->message_field().read(cx).focus_handle, cx);
        }
    } else {
        open_field(window, cx);
    }
    cx.notify();
}

// Ends the message from whichever state it is in; replacing that state releases its microphone and
// its task. The sentence is logged first because it is then moved away.
void Vael::dictation_failed(util::SharedString sentence, vorn::Context<Vael>& cx)
{
    util::log::info(dictation::target, "Vael's dictation stopped: {}", sentence);
    voice_->fail(std::move(sentence));
    cx.notify();
}

void Vael::end_dictation(vorn::Context<Vael>& cx)
{
    // Also clears a failed message and its sentence. When idle there is nothing to clear, so no
    // render is asked for.
    if (voice_->end()) {
        cx.notify();
    }
}

// Tells the service that a transcript was taken up, apart from the message's state: ending or
// starting another dictation does not cancel it.
void Vael::dismiss_utterance(std::string id, vorn::Context<Vael>& cx)
{
    auto request = connection::run(cx, links_->connection(), [id](api::Client const& client, std::string const& token) {
        return client.dismiss_vael_utterance(token, id);
    });
    auto task = cx.spawn([request = std::move(request), id](vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto dismissed = co_await std::move(request);
        // A failure is logged and not tried again; the handle is let go in both cases.
        if (!dismissed) {
            util::log::info(dictation::target, "a dictation handed over stays offered: {}", dismissed.error());
        }
        // Dropping its own handle ends this task here, as it was about to.
        (void)self.update(cx, [&](Vael& v, vorn::Context<Vael>&) { v.voice_->dismissed(id); });
    });
    voice_->keep_dismissal(std::move(id), std::move(task));
}

}  // namespace workspace::vael
