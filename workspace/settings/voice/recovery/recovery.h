#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "workspace/ai_settings/ai_settings.h"
#include "workspace/local/local_store.h"

// Copies, on this computer, of the custom instructions the writer typed, so that what was typed
// in the debounce window, or while the service refused the write, survives a closed window or a
// crash. Every operation blocks on the store: the pane runs them on the background executor.
namespace workspace::settings::voice::recovery {

inline constexpr std::string_view target = "workspace::settings::voice::recovery";

// One copy per feature, found when the pane opened.
struct Recovered {
    std::optional<std::string> vevuz_uvorad;
    std::optional<std::string> dari_vuzar;

    std::optional<std::string>& of(ai_settings::Feature feature)
    {
        return feature == ai_settings::Feature::VevuzUvorad ? vevuz_uvorad : dari_vuzar;
    }
    bool operator==(Recovered const&) const = default;
};

// Cheap to copy; copies share the generations and the lock.
class InstructionsRecovery {
public:
    InstructionsRecovery(local::LocalStore store, std::string user_id);

    // An edit of the feature's field: its generation, which the edit's `keep` carries. Each feature
    // counts its own edits, so an edit of one field never makes the other's copy look outdated.
    std::uint64_t edited(ai_settings::Feature feature) const;

    // Writes the copy unless a later edit of the same feature exists (its own job writes it).
    void keep(ai_settings::Feature feature, std::string const& text, std::uint64_t generation) const;
    // The copies kept for this account.
    Recovered read() const;
    // The service confirmed `text`: the copy goes when it still holds that text, byte for byte.
    void saved(ai_settings::Feature feature, std::string const& text) const;

private:
    struct Shared {
        std::array<std::atomic<std::uint64_t>, 2> generations{};
        // Orders writes and removals of copies, so an older edit never lands over a newer one.
        std::mutex lock;
    };

    local::LocalStore store_;
    std::string user_id_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace workspace::settings::voice::recovery
