#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/url.h"

// Where a shared project can be viewed: the deployment's web origin, "/shared/" and the link's
// token as one path segment.
namespace workspace::sharing {

// The scheme, host and port of `url`, with no path of its own: the web origin of a deployment is
// the origin of its sign-in page.
util::url::Url origin_of(util::url::Url const& url);

// None for a token that cannot stand as one segment (empty, "." or ".."), which the link's reader
// refuses already; every other token is percent-encoded, so it can add no level of its own.
std::optional<std::string> public_url(util::url::Url const& origin, std::string_view token);

}  // namespace workspace::sharing
