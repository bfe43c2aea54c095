// The sound module's table.

#include "audio/sound/streams.h"

namespace audio::sound {

namespace {

Server const server{{Server::version, sizeof(Server)}, &record, &recording_ready, &stop_recording,
                    &play,  &write, &drain, &discard, &stop_playing};

}  // namespace

}  // namespace audio::sound

ORLITH_MODULE(audio::sound::server)
