// The window's kept place is read back from a file another version, or a hand, may have written:
// any text, number or NULL in any column. The reader must fail or give a placement, and the
// opening must then take either the default or a rectangle that fits a connected display.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "fuzz/input_reader.h"
#include "orlith/window_placement/window_placement.h"
#include "storage/store.h"
#include "vorn/application/test_platform.h"

namespace {

storage::Store& store()
{
    static storage::Store opened = [] {
        auto const path = std::filesystem::temp_directory_path() / ("orlith-placement-fuzz-" + std::to_string(getpid())) / "orlith.sqlite";
        auto made = storage::Store::open(path);
        if (!made) {
            std::abort();
        }
        return std::move(*made);
    }();
    return opened;
}

// One column's value, by the selector's choice: NULL, text of the input, or a number.
void bind(storage::sqlite::Statement& statement, int index, fuzz::Reader& in)
{
    std::size_t const kind = in.number() % 3;
    if (kind == 0) {
        (void)statement.bind(index, std::optional<std::string_view>());
        return;
    }
    if (kind == 1) {
        (void)statement.bind(index, in.take(in.number() % 40));
        return;
    }
    double number = 0;
    std::string_view const bytes = in.take(sizeof number);
    std::memcpy(&number, bytes.data(), bytes.size());
    (void)statement.bind(index, number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzz::Reader in{std::string_view(reinterpret_cast<char const*>(data), size)};
    {
        auto connection = storage::Store::connect(store().path());
        if (!connection || !connection->execute("DELETE FROM window_placement")) {
            std::abort();
        }
        auto statement = connection->prepare(
            "INSERT INTO window_placement (id, display, mode, x, y, width, height) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)");
        if (!statement) {
            std::abort();
        }
        for (int column = 1; column <= 6; ++column) {
            bind(*statement, column, in);
        }
        // The table's own constraints may refuse the row; then there is nothing to read.
        (void)statement->run();
    }
    auto read = store().window_placement();
    if (!read || !*read) {
        return 0;
    }
    auto const display = std::make_shared<vorn::TestDisplay>(7, vorn::Bounds<vorn::Pixels>{{}, {vorn::px(1920), vorn::px(1080)}}, std::nullopt);
    auto const opened = orlith::window_placement::choose(*read, {display}, display);
    if (opened.display) {
        auto const& b = opened.bounds.bounds;
        bool const fits = std::isfinite(b.origin.x.value) && std::isfinite(b.size.width.value) &&
                          b.size.width.value >= orlith::window_placement::min_width &&
                          b.size.height.value >= orlith::window_placement::min_height && b.origin.x.value < 1920.0f &&
                          b.origin.y.value < 1080.0f;
        if (!fits) {
            std::abort();
        }
    }
    return 0;
}
