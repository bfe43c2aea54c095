#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "orlith/kept.h"

// The settings table is outside input: another version of the application, or a hand, may have
// written anything under the keys start-up reads. Every value must come out as one the editor and
// the window know. The input is lines of "key=value".
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<char const*>(data), size);
    storage::Settings settings;
    while (!rest.empty()) {
        auto const end = rest.find('\n');
        std::string_view const line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto const equals = line.find('=');
        if (equals != std::string_view::npos) {
            settings[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
        }
    }
    orlith::Kept const kept = orlith::read_kept(settings, std::nullopt);
    if (!kept.zoom || *kept.zoom >= std::size(orlith::zoom_level_texts) || !kept.appearance) {
        std::abort();
    }
    auto const& a = *kept.appearance;
    bool const known = (a.text_size.size() == 2) && (a.line_height.size() == 3) &&
                       (a.text_align == "left" || a.text_align == "center" || a.text_align == "right" || a.text_align == "justify") &&
                       (a.text_width == "comfort" || a.text_width == "narrow" || a.text_width == "wide" || a.text_width == "expanded");
    if (!known) {
        std::abort();
    }
    return 0;
}
