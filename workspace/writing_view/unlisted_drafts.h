#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "storage/drafts.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"
#include "workspace/local/local_store.h"

// Drafts kept on this computer for pages the project no longer lists: found, shown and offered for
// download so that they are not lost when the writer clears the application's data.
namespace vorn {
class Window;
}

namespace workspace::writing_view::unlisted_drafts {

inline constexpr char const* target = "workspace::writing_view::unlisted_drafts";

struct NotRead {};
struct Read {
    std::vector<storage::drafts::Draft> drafts;
};
struct Unreadable {};
using Drafts = std::variant<NotRead, Read, Unreadable>;

class UnlistedDrafts {
public:
    // Starts the first read at once.
    static UnlistedDrafts create(local::ProjectDrafts source, std::vector<std::string> listed,
                                 vorn::Context<UnlistedDrafts>& cx);

    // The project's listed page ids; a different list reads again.
    void list(std::vector<std::string> listed, vorn::Context<UnlistedDrafts>& cx);
    // Also the "Retry backups" button.
    void read(vorn::Context<UnlistedDrafts>& cx);
    // Saves the draft at `position` as a recovery file.
    void download(std::size_t position, vorn::Context<UnlistedDrafts>& cx);
    // Opens or closes a draft's disclosure.
    void toggle(std::size_t position, vorn::Context<UnlistedDrafts>& cx);
    // Nothing until drafts were found; the workspace draws it only when it has something to show.
    vorn::AnyElement render(vorn::Window& window, vorn::Context<UnlistedDrafts>& cx);

    Drafts const& drafts() const { return drafts_; }
    std::vector<std::size_t> const& expanded() const { return expanded_; }
    std::optional<util::SharedString> const& problem() const { return problem_; }

private:
    UnlistedDrafts(local::ProjectDrafts source, std::vector<std::string> listed)
        : source_(std::move(source)), listed_(std::move(listed))
    {
    }

    void finish_read(Drafts next, vorn::Context<UnlistedDrafts>& cx);

    local::ProjectDrafts source_;
    std::vector<std::string> listed_;
    Drafts drafts_;
    std::vector<std::size_t> expanded_;
    std::optional<vorn::Task<void>> reading_;
    std::optional<vorn::Task<void>> downloading_;
    std::optional<util::SharedString> problem_;
};

// "retained-draft-" + the position counted from 1.
std::string retained_name(std::size_t position);

}  // namespace workspace::writing_view::unlisted_drafts
