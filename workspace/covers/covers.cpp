// The project covers, each fetched once.

#include "workspace/covers/covers.h"

#include <unordered_set>

#include <fmt/format.h>

namespace workspace::covers {

std::optional<api::Url> fetch_address(std::string_view address)
{
    auto url = api::Url::parse(address);
    if (!url) {
        return std::nullopt;
    }
    return std::move(*url);
}

std::string fetch_failure(api::Url const& url, api::ApiError const& error)
{
    if (error.kind() != api::ApiError::Kind::Transport) {
        return error.message();
    }
    std::string host(url.host());
    if (auto const port = url.port()) {
        host += fmt::format(":{}", *port);
    }
    return fmt::format("the cover's host {} could not be reached: {}", host, error.source().value_or(""));
}

std::vector<std::string> Covers::missing(std::vector<api::projects::Project> const& projects) const
{
    std::vector<std::string> chosen;
    // Holds views into the strings of `projects`, which outlive this call, so no address is copied
    // just to spot a repeat.
    std::unordered_set<std::string_view> seen;
    for (auto const& project : projects) {
        // An entry in any state counts, loading and failed ones too, which is what prevents a
        // second fetch. The insert comes last and fails for an address already chosen in this
        // pass.
        if (!project.cover_url || entries_.contains(*project.cover_url) || !seen.insert(*project.cover_url).second) {
            continue;
        }
        chosen.push_back(*project.cover_url);
    }
    return chosen;
}

SharedImage Covers::image_for(api::projects::Project const& project) const
{
    if (!project.cover_url) {
        return nullptr;
    }
    auto const* cover = find(*project.cover_url);
    return cover ? cover->ready() : nullptr;
}

std::vector<SharedImage> Covers::ready_images() const
{
    std::vector<SharedImage> images;
    for (auto const& [address, cover] : entries_) {
        if (auto image = cover.ready()) {
            images.push_back(std::move(image));
        }
    }
    return images;
}

CoverImage const* Covers::find(std::string_view address) const
{
    // The map's default hash takes no string_view, hence the temporary string.
    auto const found = entries_.find(std::string(address));
    return found == entries_.end() ? nullptr : &found->second;
}

// Replaces an existing entry, which is how a loading cover becomes ready or failed.
void Covers::set(std::string address, CoverImage cover) { entries_.insert_or_assign(std::move(address), std::move(cover)); }

}  // namespace workspace::covers
