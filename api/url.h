#pragma once

#include <string_view>

#include "util/url.h"

namespace api {

// The addresses of requests, in the one URL parser's normalised form.
using Url = util::url::Url;

// Whether a service id can stand as one path segment of `Client::endpoint`, which skips a "." or
// ".." segment and leaves an empty one a bare trailing slash: such an id would send the request to
// the path above it.
inline bool usable_segment(std::string_view id) { return !id.empty() && id != "." && id != ".."; }

}  // namespace api
