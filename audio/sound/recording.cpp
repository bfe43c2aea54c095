// The sound module's record stream: one connection to the sound server with one stream, whose
// thread hands each piece of sound to the listener.

#include <cstring>
#include <new>

#include <pulse/pulseaudio.h>

#include "audio/sound/streams.h"

namespace audio::sound {

// Records from the sound server on a threaded main loop, whose thread makes the callbacks. Opening
// connects the context, then the stream, and sleeps on the loop until each is ready; state
// callbacks wake it. From then on sound goes from the read callback straight to the listener. The
// loop's lock guards the context and stream while the thread runs, and must be released before the
// recording is stopped.
struct Recording {
    void* listener = nullptr;
    Heard heard = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
};

namespace {

void signal(auto*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

// Runs on the loop's thread, so a slow listener holds up the whole connection. The listener must
// outlive the recording.
void on_sound(pa_stream* stream, std::size_t, void* self)
{
    auto const& recording = *static_cast<Recording*>(self);
    void const* data = nullptr;
    std::size_t length = 0;
    // A peek that gives null data with a length is a hole in the sound. It is passed on as it is,
    // so a 640-byte hole reaches the listener as null and 640, and it must be dropped like real
    // data. A length of zero means the buffer is empty and nothing may be dropped.
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &length) == 0 && length > 0) {
        recording.heard(recording.listener, static_cast<std::uint8_t const*>(data), length);
        pa_stream_drop(stream);
    }
}

// The server's reason, and the half-made recording gone. Called with the loop unlocked.
Recording* failed(Recording* recording, void* why_sink, util::module::Append why)
{
    // The reason is read before the recording goes, since the error belongs to its context.
    char const* const reason = pa_strerror(pa_context_errno(recording->context));
    why(why_sink, reason, std::strlen(reason));
    stop_recording(recording);
    return nullptr;
}

// Waits, the loop locked, until what `read` reads is `ready`, or has failed (is not `good`).
template <typename State>
bool reached(pa_threaded_mainloop* loop, auto read, State ready, int (*good)(State))
{
    for (;;) {
        // The state is read again after each wake, as one signal may announce only a step on the
        // way. A context that is connecting waits again, a ready one gives true and a failed one
        // gives false.
        State const state = read();
        if (state == ready || !good(state)) {
            return state == ready;
        }
        // Gives up the lock while asleep, so the loop's thread can move the state on, and holds it
        // again on return.
        pa_threaded_mainloop_wait(loop);
    }
}

bool connected(Recording const& recording)
{
    return reached(recording.loop, [&] { return pa_context_get_state(recording.context); }, PA_CONTEXT_READY,
                   &PA_CONTEXT_IS_GOOD);
}

bool streaming(Recording const& recording)
{
    return reached(recording.loop, [&] { return pa_stream_get_state(recording.stream); }, PA_STREAM_READY,
                   &PA_STREAM_IS_GOOD);
}

}  // namespace

Recording* record(char const* server, char const* device, std::uint32_t sample_rate, std::uint32_t piece_bytes,
                  void* listener, Heard heard, void* why_sink, util::module::Append why)
{
    auto* const recording = new (std::nothrow) Recording{listener, heard};
    if (recording == nullptr) {
        // Nothing has been built yet, so null is returned without a reason in the sink.
        return nullptr;
    }
    recording->loop = pa_threaded_mainloop_new();
    recording->context = pa_context_new(pa_threaded_mainloop_get_api(recording->loop), "Orlith");
    pa_context_set_state_callback(recording->context, &signal, recording->loop);
    // With no autospawn, a server that isn't running is a failure instead of being started.
    if (pa_context_connect(recording->context, server, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return failed(recording, why_sink, why);
    }
    // Locked before the thread starts, so no state change can slip between the first check and the
    // wait.
    pa_threaded_mainloop_lock(recording->loop);
    pa_threaded_mainloop_start(recording->loop);
    if (!connected(*recording)) {
        // Stopping the loop joins its thread, which needs this lock to finish; holding it here
        // would deadlock.
        pa_threaded_mainloop_unlock(recording->loop);
        return failed(recording, why_sink, why);
    }
    pa_sample_spec const format{PA_SAMPLE_S16LE, sample_rate, 1};
    recording->stream = pa_stream_new(recording->context, "dictation", &format, nullptr);
    pa_stream_set_state_callback(recording->stream, &signal, recording->loop);
    pa_stream_set_read_callback(recording->stream, &on_sound, recording);
    pa_buffer_attr attributes{};
    attributes.maxlength = UINT32_MAX;
    // The size of each delivery asked of the server. At 16000 Hz, 640 bytes are 320 samples, or 20
    // ms.
    attributes.fragsize = piece_bytes;
    if (pa_stream_connect_record(recording->stream, device, &attributes, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !streaming(*recording)) {
        pa_threaded_mainloop_unlock(recording->loop);
        return failed(recording, why_sink, why);
    }
    pa_threaded_mainloop_unlock(recording->loop);
    return recording;
}

bool recording_ready(Recording* recording)
{
    // The states change on the loop's thread, so both are read under one lock.
    pa_threaded_mainloop_lock(recording->loop);
    bool const ready = pa_context_get_state(recording->context) == PA_CONTEXT_READY &&
                       pa_stream_get_state(recording->stream) == PA_STREAM_READY;
    pa_threaded_mainloop_unlock(recording->loop);
    return ready;
}

void stop_recording(Recording* recording)
{
    // The thread ends first, so no callback can run while the stream and context are taken apart.
    // Each part is tested because a failed opening may not have reached the stream.
    if (recording->loop != nullptr) {
        pa_threaded_mainloop_stop(recording->loop);
    }
    if (recording->stream != nullptr) {
        pa_stream_disconnect(recording->stream);
        pa_stream_unref(recording->stream);
    }
    if (recording->context != nullptr) {
        pa_context_disconnect(recording->context);
        pa_context_unref(recording->context);
    }
    if (recording->loop != nullptr) {
        // Freed last, because the context was built on this loop's interface.
        pa_threaded_mainloop_free(recording->loop);
    }
    delete recording;
}

}  // namespace audio::sound
