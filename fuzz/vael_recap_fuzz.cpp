// Any kept text read back as the last visits, kept again with a project seen now, and any page's
// tail: the visits written read back, at most 200, the project among them at the time it was seen,
// and the tail is the text's own end, whole characters and no more than 4,000 of them.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "util/utf8.h"
#include "companion/recap/visits.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    namespace recap = workspace::vael::recap;
    auto const require = [](bool holds) {
        if (!holds) {
            std::abort();
        }
    };
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    auto const kept = recap::read_visits(input);
    std::string const project = util::utf8::lossy(input.substr(0, std::min<std::size_t>(size, 12)));
    auto const written = recap::seen_at(kept.value_or(std::map<std::string, std::uint64_t>{}), project, 1'000'000);
    auto const again = recap::read_visits(written);
    require(again.has_value());
    require(again->size() <= recap::kept_projects);
    // Only 200 visits kept later than now (a clock set back) leave the project out.
    require(again->contains(project) ? again->at(project) == 1'000'000 : again->size() == recap::kept_projects);

    std::string const text = util::utf8::lossy(input);
    std::string const tail = recap::tail(text);
    require(text.ends_with(tail) && util::utf8::is_char_boundary(text, text.size() - tail.size()));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < tail.size(); i += util::utf8::decode_lossy(tail, i).len) {
        ++characters;
    }
    require(characters <= recap::tail_characters && (characters == recap::tail_characters || tail == text));
    return 0;
}
