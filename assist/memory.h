#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "assist/checks/kept.h"

namespace assist {

// The assist state kept across page switches while the workspace lives: each page's checks.
class AssistMemory {
public:
    // The page's kept checks, removed from the memory.
    std::optional<checks::KeptChecks> take_checks(std::string const& project_id, std::string const& page_id)
    {
        auto found = checks_.find({project_id, page_id});
        if (found == checks_.end()) {
            return std::nullopt;
        }
        auto kept = std::move(found->second);
        checks_.erase(found);
        return kept;
    }
    void keep_checks(std::string project_id, std::string page_id, checks::KeptChecks kept)
    {
        checks_.insert_or_assign({std::move(project_id), std::move(page_id)}, std::move(kept));
    }

private:
    std::map<std::pair<std::string, std::string>, checks::KeptChecks> checks_;
};

}  // namespace assist
