#pragma once

#include <string_view>
#include <utility>

#include "util/json_writer.h"

// The records' writer is util's, which every floor shares, so that a request body and a line to a
// peer below the api are written by the same rules.
namespace api::json {

using util::json::Body;
using util::json::Writer;

// A record written alone, through the `write(Writer&, record)` of its own namespace.
template <typename T>
[[nodiscard]] Body to_json(T const& record)
{
    Writer writer;
    write(writer, record);
    return std::move(writer).finish();
}

// A body of one text under one key, {"email":"…"}: too small a record for a table of its own.
[[nodiscard]] inline Body text_member(std::string_view key, std::string_view text)
{
    Writer writer;
    writer.begin_object().key(key).string(text).end_object();
    return std::move(writer).finish();
}

}  // namespace api::json
