#pragma once

#include <expected>

#include "audio/audio.h"

namespace audio {

// The body of the dictation thread: opens the microphone, answers on `opening`, records until
// `Stop` (or until the orders' sender goes), flushes, and signals `finished` as its last act.
void capture(Options options, queue::Receiver<Order> orders, queue::Sender<AudioEvent> events,
             queue::Sender<std::expected<void, AudioError>> opening, queue::Sender<std::monostate> finished);

}  // namespace audio
