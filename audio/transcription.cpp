#include "audio/transcription.h"

#include <memory>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <fmt/format.h>

#include "api/http.h"
#include "api/io_context.h"

namespace audio {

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

    // The timer and its cancelling share one strand: the I/O runtime has two workers.
    auto strand = boost::asio::make_strand(api::io_context(http.runtime()));
    auto timer = std::make_shared<boost::asio::steady_timer>(strand, limit);
    auto cancel = [strand, timer] { boost::asio::post(strand, [timer] { timer->cancel(); }); };
    timer->async_wait([done, limit](boost::system::error_code const& error) {
        if (!error) {
            done.complete(std::unexpected(api::ApiError::transport(
                api::HttpError{api::HttpError::Kind::Request,
                               fmt::format("no answer within {} seconds", limit.count() / 1000.0)})));
        }
    });
    done.set_abort(cancel);
    exchange->on_done([done, cancel](Transcription result) {
        cancel();
        done.complete(std::move(result));
    });
    return done.call();
}

}  // namespace audio
