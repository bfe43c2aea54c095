#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/projects.h"
#include "vorn/base/runtime.h"
#include "util/shared_string.h"

// The pinned projects' card previews the workspace holds: one per project, read again only when
// the project's last opened page or its last change differs from what the preview was read for.
namespace workspace::previews {

// What one pinned project asks for.
struct Wanted {
    api::projects::ProjectId project;
    api::pages::PageId page;
    std::string freshness_token;

    bool operator==(Wanted const&) const = default;
};

struct Preview {
    // The read under way or finished; replacing the preview cancels one still running.
    std::optional<vorn::Task<void>> read;
    api::pages::PageId page_id;
    std::string freshness_token;
    std::optional<util::SharedString> text;
};

// What `pinned` (latest pin first) asks for: one per project with a last opened page.
std::vector<Wanted> wanted(std::vector<api::projects::Project const*> const& pinned);

class Previews {
public:
    // Whether `wanted` needs a new read: no preview yet, or one for another page or token.
    bool needs_read(Wanted const& wanted) const;
    // Whether no pinned project of `projects` (in any order) needs a new read: the common case,
    // told without ordering the pinned projects or making their wants.
    bool all_read(std::span<api::projects::Project const> projects) const;
    // Puts a new preview for `wanted` holding `read`, keeping the old text while the page is the
    // same (a newer read of it is on its way) and dropping it for another page.
    void start(Wanted const& wanted, vorn::Task<void> read);
    // Replaces the project's text; false when the project has no preview.
    bool show(api::projects::ProjectId const& project, util::SharedString text);

    Preview const* find(api::projects::ProjectId const& project) const;

private:
    std::unordered_map<api::projects::ProjectId, Preview> previews_;
};

}  // namespace workspace::previews
