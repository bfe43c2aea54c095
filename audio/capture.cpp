#include "audio/capture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "util/log.h"

namespace audio {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::string_view log_target = "audio::pulse";

// The longest sound a stop may still collect from the server: what was heard before it.
constexpr std::size_t flush_limit = sample_rate;  // half a second: two bytes a sample

class Session {
public:
    Session(Options options, queue::Sender<AudioEvent>& events) : options_(std::move(options)), events_(events) {}
    ~Session() { close(); }

    // Opens the stream: the server converts whatever the source delivers (rate, channels) into
    // the one format dictation sends.
    std::expected<void, AudioError> start()
    {
        std::string const description =
            fmt::format("the microphone {} at {} Hz, one channel", options_.device.value_or("by default"), sample_rate);
        util::log::info(log_target, "the audio engine starts with {}", description);
        pa_sample_spec const spec{PA_SAMPLE_S16LE, sample_rate, 1};
        pa_buffer_attr attributes{};
        attributes.maxlength = UINT32_MAX;
        attributes.fragsize = frame_bytes;  // sound arrives a frame at a time, not in big blocks
        int error = 0;
        simple_ = pa_simple_new(options_.server ? options_.server->c_str() : nullptr, "Orlith", PA_STREAM_RECORD,
                                options_.device ? options_.device->c_str() : nullptr, "dictation", &spec, nullptr,
                                &attributes, &error);
        if (simple_ == nullptr) {
            util::log::warn(log_target, "the audio engine didn't start with {}: {}", description, pa_strerror(error));
            return std::unexpected(AudioError{AudioError::Kind::Open, pa_strerror(error)});
        }
        pending_.clear();
        return {};
    }

    // One frame's worth of sound; false when the stream broke (its device went away).
    bool read(bool keep)
    {
        Frame buffer;
        int error = 0;
        if (pa_simple_read(simple_, buffer.data(), buffer.size(), &error) < 0) {
            util::log::debug(log_target, "the microphone's stream broke: {}", pa_strerror(error));
            return false;
        }
        if (keep) {
            pending_.insert(pending_.end(), buffer.begin(), buffer.end());
            send_frames();
        }
        return true;
    }

    // The order loop found the stream broken. Restarts that follow each other within 10 s are
    // counted; after the third the device counts as gone.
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
            close();
            if (start()) {
                return true;
            }
        }
        close();
        events_.send(AudioError{AudioError::Kind::Disconnected, {}});
        return false;
    }

    // At the end of a recording: collects what the server has already captured, and pads the last
    // frame with silence.
    void flush()
    {
        if (simple_ != nullptr) {
            int error = 0;
            pa_usec_t const latency = pa_simple_get_latency(simple_, &error);
            std::size_t const samples = latency * sample_rate / 1'000'000;
            std::size_t const held = std::min<std::size_t>(samples * 2, flush_limit);
            if (held > 0) {
                std::vector<std::uint8_t> rest(held);
                if (pa_simple_read(simple_, rest.data(), rest.size(), &error) < 0) {
                    events_.send(AudioError{AudioError::Kind::Stopped, pa_strerror(error)});
                } else {
                    pending_.insert(pending_.end(), rest.begin(), rest.end());
                    send_frames();
                }
            }
        }
        if (!pending_.empty()) {
            pending_.resize(frame_bytes, 0);
            send_frames();
        }
    }

    void close()
    {
        if (simple_ != nullptr) {
            pa_simple_free(simple_);
            simple_ = nullptr;
        }
    }

private:
    // A frame for a receiver that is gone is dropped without a word.
    void send_frames()
    {
        std::size_t at = 0;
        for (; pending_.size() - at >= frame_bytes; at += frame_bytes) {
            Frame frame;
            std::memcpy(frame.data(), pending_.data() + at, frame_bytes);
            events_.send(frame);
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    Options options_;
    queue::Sender<AudioEvent>& events_;
    pa_simple* simple_ = nullptr;
    std::vector<std::uint8_t> pending_;
    std::optional<Clock::time_point> last_restart_;
    std::uint8_t restarts_ = 0;
};

}  // namespace

void capture(Options options, queue::Receiver<Order> orders, queue::Sender<AudioEvent> events,
             queue::Sender<std::expected<void, AudioError>> opening, queue::Sender<std::monostate> finished)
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

        bool recording = false;
        while (open) {
            bool stop = false;
            while (auto order = orders.try_receive()) {
                recording = recording || *order == Order::Record;
                stop = stop || *order == Order::Stop;
            }
            if (stop || orders.finished()) {
                break;
            }
            if (!session.read(recording) && !session.restart()) {
                break;
            }
        }
        if (recording) {
            session.flush();
        }
    }
    // The events end before the finished signal, so a caller that saw it can drain to the end.
    events.close();
    if (!finished.send(std::monostate{})) {
        util::log::debug("audio", "the recording was cancelled before the audio thread finished");
    }
}

}  // namespace audio
