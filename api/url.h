#pragma once

#include "util/url.h"

namespace api {

// The addresses of requests, in the one URL parser's normalised form.
using Url = util::url::Url;

}  // namespace api
