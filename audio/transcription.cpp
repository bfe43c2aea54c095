// Posting a recording to the speech-turn endpoint and reading back the transcript, within a time
// limit.

#include "audio/transcription.h"

#include <memory>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "api/http.h"
#include "util/log.h"

namespace audio {

namespace {

// The end of a transcription's waiting, shared with the thread that keeps its time limit.
struct Deadline {
    std::mutex mutex;
    std::condition_variable changed;
    bool over = false;

    void end()
    {
        {
            std::lock_guard lock(mutex);
            over = true;
        }
        changed.notify_all();
    }
};

}  // namespace

Transcription read_transcription(std::uint16_t status, std::string_view body)
{
    if (status < 200 || status > 299) {
        return std::unexpected(api::ApiError::rejected(api::Rejection::from_response(status, body)));
    }
    auto utterance = read_utterance(body);
    if (!utterance) {
        return std::unexpected(api::ApiError::decode(api::DecodeError{std::move(utterance.error())}));
    }
    return std::move(*utterance);
}

api::Call<Transcription> transcribe(api::HttpClient const& http, api::Url const& speech_turn_url,
                                    std::string_view token, std::vector<std::uint8_t> const& body,
                                    std::string_view voice_id, std::string_view conversation_id,
                                    std::chrono::milliseconds limit)
{
    api::Request request(api::Method::Post, speech_turn_url);
    request.query("voice_id", voice_id)
        .query("conversation_id", conversation_id)
        .bearer(token)
        .header("Content-Type", "audio/wav")
        .body(std::string(body.begin(), body.end()));

    api::Completer<Transcription> done;
    auto exchange = std::make_shared<api::Call<Transcription>>(
        http.execute(std::move(request)).map([](api::HttpResult reply) -> Transcription {
            if (!reply) {
                return std::unexpected(api::ApiError::transport(std::move(reply.error())));
            }
            return read_transcription(reply->status, reply->body);
        }));
    // The exchange lives as long as the transcription is under way; when that ends (answered,
    // timed out or abandoned) it is dropped, which abandons a request still in flight.
    done.keep(exchange);

    // The limit is kept by a thread of its own rather than a timer of the I/O runtime: the
    // transcription's state can outlive the runtime, and a timer must not. The thread sleeps until
    // the exchange ends or the limit passes, whichever comes first.
    auto deadline = std::make_shared<Deadline>();
    try {
        std::thread([done, deadline, limit] {
            std::unique_lock lock(deadline->mutex);
            if (!deadline->changed.wait_for(lock, limit, [&] { return deadline->over; })) {
                lock.unlock();
                done.complete(std::unexpected(api::ApiError::transport(api::HttpError{
                    api::HttpError::Kind::Request, fmt::format("no answer within {} seconds", limit.count() / 1000.0)})));
            }
        }).detach();
    } catch (std::system_error const& e) {
        util::log::warn("audio::transcription", "the dictation is sent without its time limit: {}", e.what());
    }
    done.set_abort([deadline] { deadline->end(); });
    exchange->on_done([done, deadline](Transcription result) {
        deadline->end();
        done.complete(std::move(result));
    });
    return done.call();
}

}  // namespace audio
