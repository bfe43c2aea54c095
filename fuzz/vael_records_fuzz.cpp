#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/vael/replies.h"
#include "fuzz/vael_round_trip.h"

// The companion's records arrive from the service, as replies' text and inside realtime frames.
// The first byte picks a reader and its mode; the rest is the input. Whatever the bytes, a reader
// answers a record or an error, and a record that reads writes out as text that reads back and
// writes out the same bytes again.
namespace {

using namespace api::vael;

using fuzz_vael::round_trip;

using Reader = void (*)(std::string_view, bool);

constexpr Reader readers[] = {
    &round_trip<command::Command>, &round_trip<run::Run>,         &round_trip<run::Conversation>,
    &round_trip<run::Message>,     &round_trip<run::Action>,      &round_trip<run::ActionResult>,
    &round_trip<run::Receipt>,     &round_trip<std::vector<run::Event>>, &round_trip<Claim>,
    &round_trip<SavedReceipt>,     &round_trip<ActionRecord>,     &round_trip<History>,
    &round_trip<RunChat>,          &round_trip<Utterance>,        &round_trip<Dismissed>,
    &round_trip<context::Context>, &round_trip<context::Guidance>,
};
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
