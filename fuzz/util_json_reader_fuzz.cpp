#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/util_json_options.h"
#include "util/json.h"
#include "util/json_reader.h"

// The pull reader is what the page, frame and record readers read outside text with, pulling and
// skipping values and coming back to one read before. Whatever the bytes, skipping the text gives
// exactly the verdict of reading it whole (the same error at the same offset), and a value read
// again from its place ends where skipping it ended.
namespace {

bool same(util::json::Error const& a, util::json::Error const& b)
{
    return a.kind == b.kind && a.offset == b.offset && a.in_low_surrogate == b.in_low_surrogate;
}

// Reads the value at the cursor in full; the first item or member of each array and object is
// first skipped, then read again from its place, and both must end at one offset.
bool pull(util::json::Reader& reader)
{
    util::json::Value::Type type{};
    if (!reader.peek(type)) {
        return false;
    }
    if (type != util::json::Value::Type::Array && type != util::json::Value::Type::Object) {
        util::json::Value value;
        return reader.scalar(value);
    }
    if (!reader.enter()) {
        return false;
    }
    bool const object = type == util::json::Value::Type::Object;
    std::string_view key;
    for (bool first = true; object ? reader.member(key) : reader.item(); first = false) {
        if (first) {
            auto const place = reader.place();
            bool const skipped = reader.skip();
            std::size_t const end = reader.offset();
            reader.seek(place);
            if (pull(reader) != skipped || (skipped && reader.offset() != end)) {
                std::abort();
            }
            if (!skipped) {
                return false;
            }
        } else if (!pull(reader)) {
            return false;
        }
    }
    return !reader.failed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    for (auto const& options : {util::json::Options{}, relaxed_json_options()}) {
        auto const tree = util::json::parse(text, options);
        util::json::Reader skipping(text, options);
        bool const skipped = skipping.skip() && skipping.finish();
        util::json::Reader pulling(text, options);
        bool const pulled = pull(pulling) && pulling.finish();
        if (skipped != tree.has_value() || pulled != tree.has_value()) {
            std::abort();
        }
        if (!tree && (!same(skipping.error(), tree.error()) || !same(pulling.error(), tree.error()))) {
            std::abort();
        }
        if (tree && (skipping.offset() != pulling.offset() || skipping.offset() > size)) {
            std::abort();
        }
    }
    return 0;
}
