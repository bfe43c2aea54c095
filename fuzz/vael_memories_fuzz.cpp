#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/vael/memory.h"
#include "fuzz/vael_round_trip.h"

// The replies about the companion's memory notes: the listing, one note as saved, and the reply to
// forgetting one. The first byte picks the reply and the reading mode; the rest is the body.
namespace {

using namespace api::vael::memory;
using fuzz_vael::round_trip;

using Reader = void (*)(std::string_view, bool);

constexpr Reader readers[] = {&round_trip<Memories>, &round_trip<Memory>, &round_trip<Removed>};
constexpr std::size_t reader_count = std::size(readers);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::size_t const choice = data[0] % (2 * reader_count);
    std::string_view const text(reinterpret_cast<char const*>(data + 1), size - 1);
    readers[choice % reader_count](text, choice >= reader_count);
    return 0;
}
