#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "runtime/channel.h"

// Microphone capture for dictated messages: a thread of its own records the default source of the
// sound server as 16 kHz mono signed 16-bit sound and hands it out in frames of 20 ms.
namespace audio {

inline constexpr int sample_rate = 16000;
inline constexpr std::size_t frame_samples = 320;
inline constexpr std::size_t frame_bytes = frame_samples * 2;

// 320 samples, signed 16-bit little-endian.
using Frame = std::array<std::uint8_t, frame_bytes>;

enum class Order {
    Record,  // keep the sound from now on; sending it again changes nothing
    Stop,    // end the recording: what is held is flushed and the thread finishes
};

struct AudioError {
    enum class Kind { NotAllowed, NoMicrophone, Open, Disconnected, Stopped };
    Kind kind;
    std::string detail;  // for Open and Stopped

    std::string message() const;
    bool operator==(AudioError const&) const = default;
};

// A frame, or a failure of a recording that was open. Failures do not end the recording by
// themselves; the caller decides whether to stop.
using AudioEvent = std::variant<Frame, AudioError>;
using Events = runtime::Receiver<AudioEvent>;

struct Options {
    // The sound server and the source to record; none means the defaults (PULSE_SERVER, the
    // server's default source).
    std::optional<std::string> server;
    std::optional<std::string> device;
};

// The caller's handle of one recording. Dropping it stops the recording, which is how a dictation
// is cancelled.
class Audio {
public:
    // Starts the "vael-dictation-audio" thread and waits until the microphone is open. Blocks: the
    // companion runs it as a background task. Nothing is kept before `Order::Record`.
    [[nodiscard]] static std::expected<std::pair<Audio, Events>, AudioError> open(Options options = {});

    Audio(Audio&& other) noexcept
        : orders_(std::exchange(other.orders_, std::nullopt)), finished_(std::exchange(other.finished_, std::nullopt))
    {
    }
    Audio& operator=(Audio&&) noexcept;
    ~Audio();

    // Hands an order to the thread; once the thread has gone it is dropped with a debug line.
    void order(Order order);

    // Stops and waits until the thread has finished: on success every frame of the recording is
    // already among the events, so the caller can drain them without waiting.
    [[nodiscard]] std::expected<void, AudioError> finish() &&;

private:
    Audio(runtime::Sender<Order> orders, runtime::Receiver<std::monostate> finished)
        : orders_(std::move(orders)), finished_(std::move(finished))
    {
    }
    void release();

    std::optional<runtime::Sender<Order>> orders_;
    std::optional<runtime::Receiver<std::monostate>> finished_;
};

// Asks for permission to use the microphone. The sound server has no such permission, so on Linux
// this always succeeds; it is kept for the callers that ask before they record.
[[nodiscard]] std::expected<void, AudioError> allow_microphone();

}  // namespace audio
