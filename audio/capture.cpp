// The dictation thread's body: the recording stream, its frames, and the signals it sends at the
// end.

#include "audio/capture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound/server.h"
#include "util/log.h"
#include "util/module.h"

namespace audio {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view log_target = "audio::pulse";

// A stream that has delivered nothing for this long counts as stopped, like one whose server
// went away: a server that dies can leave a client's stream silent without telling it.
constexpr auto silence_limit = 2s;

// What the stream's read callback shares with the dictation thread, under `mutex`.
struct Capture {
    std::mutex mutex;
    std::vector<std::uint8_t> pending;
    runtime::Sender<AudioEvent>* events = nullptr;
    std::atomic<bool> const* recording = nullptr;
    std::atomic<Clock::rep> last_sound{0};

    // Sends every whole frame; a frame for a receiver that is gone is dropped without a word.
    void send_frames()
    {
        std::size_t at = 0;
        for (; pending.size() - at >= frame_bytes; at += frame_bytes) {
            Frame frame;
            std::memcpy(frame.data(), pending.data() + at, frame_bytes);
            events->send(frame);
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    }
};

// One record stream of the sound server, through the sound module. The server's thread runs
// `on_sound`, which plays the part of a capture tap: it keeps or drops each piece of sound.
class Stream {
public:
    ~Stream() { close(); }

    [[nodiscard]] std::expected<void, AudioError> open(Options const& options, Capture& capture)
    {
        auto const server = util::module::table<sound::Server>(sound::module_name);
        if (!server) {
            return std::unexpected(AudioError{AudioError::Kind::Open, server.error().chain_text()});
        }
        server_ = *server;
        capture_ = &capture;
        std::string why;
        recording_ = server_->record(options.server ? options.server->c_str() : nullptr,
                                     options.device ? options.device->c_str() : nullptr, sample_rate,
                                     frame_bytes,  // sound arrives a frame at a time, not in big blocks
                                     &capture, &on_sound, &why, &util::module::append_to_string);
        if (recording_ == nullptr) {
            return std::unexpected(AudioError{AudioError::Kind::Open, why});
        }
        capture.last_sound = Clock::now().time_since_epoch().count();
        return {};
    }

    bool running()
    {
        if (recording_ == nullptr) {
            return false;
        }
        Clock::time_point const last{Clock::duration(capture_->last_sound.load())};
        return server_->recording_ready(recording_) && Clock::now() - last < silence_limit;
    }

    // The server's thread stops first, so no sound is handed over while the stream goes.
    void close()
    {
        if (recording_ != nullptr) {
            server_->stop_recording(std::exchange(recording_, nullptr));
        }
    }

private:
    static void on_sound(void* listener, std::uint8_t const* bytes, std::size_t length)
    {
        Capture& capture = *static_cast<Capture*>(listener);
        capture.last_sound = Clock::now().time_since_epoch().count();
        std::lock_guard lock(capture.mutex);
        if (!capture.recording->load()) {
            capture.pending.clear();  // sound before Record is discarded piece by piece
        } else if (bytes == nullptr) {
            capture.pending.resize(capture.pending.size() + length, 0);  // a hole: silence
            capture.send_frames();
        } else {
            capture.pending.insert(capture.pending.end(), bytes, bytes + length);
            capture.send_frames();
        }
    }

    sound::Server const* server_ = nullptr;
    Capture* capture_ = nullptr;
    sound::Recording* recording_ = nullptr;
};

class Session {
public:
    Session(Options options, runtime::Sender<AudioEvent>& events) : options_(std::move(options))
    {
        capture_.events = &events;
        capture_.recording = &recording_;
    }

    // Opens the stream: the server converts whatever the source delivers (rate, channels) into
    // the one format dictation sends.
    [[nodiscard]] std::expected<void, AudioError> start()
    {
        std::string const description =
            fmt::format("the microphone {} at {} Hz, one channel", options_.device.value_or("by default"), sample_rate);
        util::log::info(log_target, "the audio engine starts with {}", description);
        stream_.close();
        {
            std::lock_guard lock(capture_.mutex);
            capture_.pending.clear();  // sound held from a replaced stream is lost
        }
        auto opened = stream_.open(options_, capture_);
        if (!opened) {
            util::log::warn(log_target, "the audio engine didn't start with {}: {}", description, opened.error().detail);
            stream_.close();
        }
        return opened;
    }

    void record() { recording_ = true; }
    bool running() { return stream_.running(); }

    // The stream stopped. Restarts that follow each other within 10 s are counted; after the third
    // the device counts as gone.
    bool restart()
    {
        auto const now = Clock::now();
        if (!last_restart_ || now - *last_restart_ > 10s) {
            restarts_ = 0;
        }
        last_restart_ = now;
        ++restarts_;
        if (restarts_ <= 3) {
            util::log::info(log_target, "the audio engine stopped as its device changed, and starts again");
            if (start()) {
                return true;
            }
        }
        stream_.close();
        capture_.events->send(AudioError{AudioError::Kind::Disconnected, {}});
        return false;
    }

    // At the end of a recording: the stream goes, and what it held is sent with the last frame
    // padded with silence.
    void end()
    {
        stream_.close();
        if (recording_.exchange(false)) {
            std::lock_guard lock(capture_.mutex);
            if (!capture_.pending.empty()) {
                capture_.pending.resize(frame_bytes, 0);
                capture_.send_frames();
            }
        }
    }

private:
    Options options_;
    std::atomic<bool> recording_ = false;
    Capture capture_;
    Stream stream_;
    std::optional<Clock::time_point> last_restart_;
    std::uint8_t restarts_ = 0;
};

}  // namespace

void capture(Options options, runtime::Receiver<Order> orders, runtime::Sender<AudioEvent> events,
             runtime::Sender<std::expected<void, AudioError>> opening, runtime::Sender<std::monostate> finished)
{
    {
        Session session(std::move(options), events);
        std::expected<void, AudioError> opened = allow_microphone();
        if (opened) {
            opened = session.start();
        }
        bool const open = opened.has_value();
        opening.send(std::move(opened));
        opening.close();

        while (open) {
            auto const order = orders.blocking_recv_for(500ms);
            if (order == Order::Record) {
                session.record();
                continue;
            }
            if (order == Order::Stop || orders.closed()) {
                break;
            }
            if (!session.running() && !session.restart()) {
                break;
            }
        }
        session.end();
    }
    // Said before the events end: a caller that waits for their end may be about to quit, and
    // nothing of the thread should reach the logger after that.
    if (finished.receiver_gone()) {
        util::log::debug("audio", "the recording was cancelled before the audio thread finished");
    }
    // The events end before the finished signal, so a caller that saw it can drain to the end.
    events.close();
    finished.send(std::monostate{});
}

}  // namespace audio
