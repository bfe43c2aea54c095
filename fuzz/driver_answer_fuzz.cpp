// Any bytes as one of the computer-use driver's answer lines: reading ends in a response or a
// placed reason, never a crash; a response read keeps at most one image and its texts in order.
#include <cstdint>
#include <string_view>

#include "computer/apps/protocol.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const line(reinterpret_cast<char const*>(data), size);
    auto const response = computer::apps::protocol::read_response(line);
    if (!response) {
        require(response.error().find(" at line ") != std::string::npos);
        return 0;
    }
    if (response->result) {
        auto const said = computer::apps::protocol::said(*response->result);
        std::size_t length = 0;
        std::size_t texts = 0;
        for (auto const& item : response->result->content) {
            if (item.type == computer::apps::protocol::Content::Type::Text) {
                length += item.text.size();
                ++texts;
            }
        }
        require(said.text.size() == length + (texts > 1 ? 2 * (texts - 1) : 0));
    }
    return 0;
}
