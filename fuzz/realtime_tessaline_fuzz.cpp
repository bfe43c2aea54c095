// The frames of drafting and scene planning, both events made of each, their notices, and a kept
// planning session id.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realtime/tessaline/frame.h"
#include "realtime/tessaline/session.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)realtime::tessaline::SceneSession::parse(text);
    auto frame = realtime::tessaline::read_frame(text);
    if (frame) {
        (void)frame->warnings();
        (void)realtime::tessaline::draft_event(*frame);
        (void)realtime::tessaline::scene_event(std::move(*frame));
    }
    return 0;
}
