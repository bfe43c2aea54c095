#pragma once

#include <string_view>
#include <utility>

#include "api/bridge/on_main.h"
#include "api/url.h"
#include "util/log.h"
#include "workspace/covers/covers.h"
#include "workspace/covers/decode.h"

namespace workspace::covers {

// What one fetch of the picture at `url` came to: ready with its image, or failed. Why it failed
// is logged at warn level under `target` as "{what} could not be fetched: {why}"; bytes of no
// picture format are logged by `decode`.
template <typename Reply>
CoverImage fetched(Reply reply, api::Url const& url, std::string_view target, std::string_view what)
{
    if (!reply) {
        util::log::warn(target, "{} could not be fetched: {}", what, reply.error());
    } else if (!*reply) {
        util::log::warn(target, "{} could not be fetched: {}", what, fetch_failure(url, reply->error()));
    } else if (auto image = decode(std::move(**reply))) {
        return CoverImage{CoverImage::Ready{std::move(image)}};
    }
    return CoverImage{CoverImage::Failed{}};
}

}  // namespace workspace::covers
