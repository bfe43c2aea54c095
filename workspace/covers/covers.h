#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "api/error.h"
#include "api/projects.h"
#include "api/url.h"
#include "vorn/base/runtime.h"
#include "vorn/scene/image.h"

// The cover images projects name by address: each address is fetched once for the workspace's
// life and its outcome kept, so cards and rows draw the image as soon as it is there and never ask
// for it again, even when it failed.
namespace workspace::covers {

using SharedImage = std::shared_ptr<vorn::platform::Image const>;

struct CoverImage {
    // The fetch and decoding under way; dropping the entry cancels it.
    struct Loading {
        vorn::Task<void> task;
    };
    struct Ready {
        SharedImage image;
    };
    // The address did not parse, the fetch failed or the bytes were no image.
    struct Failed {};

    std::variant<Loading, Ready, Failed> value;

    bool loading() const { return std::holds_alternative<Loading>(value); }
    bool failed() const { return std::holds_alternative<Failed>(value); }
    SharedImage ready() const
    {
        auto const* ready = std::get_if<Ready>(&value);
        return ready ? ready->image : nullptr;
    }
};

// The address to fetch a project's cover from, or none when it does not parse (the cover then
// fails without a request).
std::optional<api::Url> fetch_address(std::string_view address);

// Why the cover at `url` could not be fetched, for the log. A request error speaks of the service
// it was made for, but a cover comes from whatever host its address names, and that is the one
// that could not be reached.
std::string fetch_failure(api::Url const& url, api::ApiError const& error);

class Covers {
public:
    // The addresses of `projects` (in their order, each once) that have no entry yet.
    std::vector<std::string> missing(std::vector<api::projects::Project> const& projects) const;
    // The decoded image of the project's address once it is ready; null otherwise. Never fetches.
    SharedImage image_for(api::projects::Project const& project) const;
    // Every image fetched and decoded so far.
    std::vector<SharedImage> ready_images() const;

    CoverImage const* find(std::string_view address) const;
    void set(std::string address, CoverImage cover);
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, CoverImage> entries_;
};

}  // namespace workspace::covers
