#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workspace/settings/voice/recovery/key.h"

// The user id comes from the identity service. Whatever its bytes, the key is printable ASCII
// without a stray colon, and decoding its middle gives the user id back, so two accounts never
// share a recovery copy.
namespace {

int hex(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const user_id(reinterpret_cast<char const*>(data), size);
    constexpr std::string_view prefix = "orlith:custom-instructions:v1:";
    for (auto const feature : workspace::ai_settings::features) {
        auto const key = workspace::settings::voice::recovery::key(user_id, feature);
        std::string const suffix = std::string(":") + std::string(workspace::ai_settings::word(feature));
        if (!key.starts_with(prefix) || !key.ends_with(suffix)) {
            std::abort();
        }
        std::string_view const middle(key.data() + prefix.size(), key.size() - prefix.size() - suffix.size());
        std::string decoded;
        for (std::size_t i = 0; i < middle.size(); ++i) {
            char const c = middle[i];
            if (c == ':' || c < 0x21 || c > 0x7E) {
                std::abort();
            }
            if (c != '%') {
                decoded += c;
                continue;
            }
            if (i + 2 >= middle.size()) {
                std::abort();
            }
            int const high = hex(middle[i + 1]);
            int const low = hex(middle[i + 2]);
            if (high < 0 || low < 0) {
                std::abort();
            }
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (decoded != user_id) {
            std::abort();
        }
    }
    return 0;
}
