// The answers of the companion's reading service, each read as every record a caller may ask
// for and checked as the callers check them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "realtime/vael/reading/answers.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace realtime::vael::reading;
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    if (auto notice = answer<NoticeAnswer>(text)) {
        (void)reading(std::move(*notice));
    }
    if (auto listed = answer<CommentsAnswer>(text)) {
        (void)comments(std::move(*listed));
    }
    if (auto summary = answer<RecapAnswer>(text)) {
        (void)recap(std::move(*summary));
    }
    (void)answer<MemoryAnswer>(text);
    (void)answer<Removed>(text);
    return 0;
}
