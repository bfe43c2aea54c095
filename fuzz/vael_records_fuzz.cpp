#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "api/vael/replies.h"

// The companion's records arrive from the service, as replies' text and inside realtime frames.
// The first byte picks a reader and its mode; the rest is the input. Whatever the bytes, a reader
// answers a record or an error, and a record that reads writes out as text that reads back and
// writes out the same bytes again.
namespace {

using namespace api::vael;

template <typename T>
std::expected<T, api::DecodeError> read(std::string_view text, bool buffered)
{
    if (!buffered) {
        return api::json::read_text<T>(text);
    }
    auto document = util::json::parse(text, util::json::Options{.max_depth = 128, .keep_numbers_out_of_range = true});
    if (!document) {
        return std::unexpected(api::DecodeError{"unparsed"});
    }
    return api::json::read_buffered<T>(document->root());
}

template <typename T>
void round_trip(std::string_view text, bool buffered)
{
    auto const record = read<T>(text, buffered);
    if (!record) {
        return;
    }
    // A time whose UTC year leaves 0 to 9999 cannot be written: the body fails whole.
    auto const written = api::json::write_json(*record);
    if (!written) {
        return;
    }
    for (bool const mode : {false, true}) {
        auto const again = read<T>(*written, mode);
        if (!again) {
            fmt::print(stderr, "{} does not read back: {}\n", *written, again.error().message);
            std::abort();
        }
        if (api::json::write_json(*again) != written) {
            fmt::print(stderr, "{} writes back otherwise\n", *written);
            std::abort();
        }
    }
}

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
