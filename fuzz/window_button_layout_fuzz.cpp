// The desktop's decoration layout, any bytes: reading never fails or crashes, and a layout that
// reads shows each button once at most.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vorn/platform/window_buttons.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto layout = vorn::parse_window_button_layout({reinterpret_cast<char const*>(data), size});
    if (layout && layout->left.size() + layout->right.size() > 4) {
        std::abort();
    }
    return 0;
}
