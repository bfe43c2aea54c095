#pragma once

#include <expected>

#include "audio/audio.h"

namespace audio {

// The body of the dictation thread: opens the microphone, answers on `opening`, records until
// `Stop` (or until the orders' sender goes), flushes, and signals `finished` as its last act.
void capture(Options options, runtime::Receiver<Order> orders, runtime::Sender<AudioEvent> events,
             runtime::Sender<std::expected<void, AudioError>> opening, runtime::Sender<std::monostate> finished);

}  // namespace audio
