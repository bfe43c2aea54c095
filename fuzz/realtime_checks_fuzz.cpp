// The frames of a checks run and of a fix; an issue read must write back into a fix request.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/json/writer.h"
#include "realtime/checks/decode.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto event = realtime::checks::decode(text);
    if (event) {
        if (auto const* issue = std::get_if<realtime::checks::CheckIssue>(&*event)) {
            api::json::Writer writer;
            api::json::write_record(writer, *issue);
            (void)std::move(writer).finish();
        }
    }
    (void)realtime::checks::decode_fix(text);
    return 0;
}
