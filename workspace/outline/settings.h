#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/executor.h"
#include "runtime/task.h"
#include "workspace/local/local_store.h"

// How a drafting run of the project writes: how many pages, how long each (or chosen
// automatically), and whether existing pages are written again. Kept on this computer per
// signed-in user and project; a stored value that cannot be read or breaks the bounds gives the
// defaults as a whole.
namespace workspace::outline::settings {

inline constexpr std::string_view log_target = "workspace::outline::settings";
inline constexpr std::string_view keep_failed = "Couldn\u2019t save generation settings. Try again.";
inline constexpr std::uint32_t most_pages = 10;

struct WordTarget {
    std::uint32_t target = 0;
    std::uint32_t min_words = 0;
    std::uint32_t max_words = 0;
    bool use_dynamic = false;
    bool operator==(WordTarget const&) const = default;
};

struct GenerationSettings {
    std::uint32_t page_count = 1;
    std::optional<WordTarget> word_count;
    bool force_regenerate = false;
    bool operator==(GenerationSettings const&) const = default;

    static std::string key(std::string_view user_id, std::string_view project_id);
    // The stored value's settings; the defaults for none, an unreadable value or one out of bounds.
    static GenerationSettings read(std::optional<std::string_view> stored);
    // The stored form: compact JSON, "wordCount" left out without a target.
    std::string json() const;
};

// One key segment percent-encoded as a form is, with a blank as "%20" rather than "+".
std::string urlencoding(std::string_view segment);

// The settings kept under `key`, read on the background executor; the defaults when the store
// fails (logged) or holds nothing usable.
runtime::Task<GenerationSettings> read(runtime::BackgroundExecutor const& background, local::LocalStore store, std::string key);
// Writes `settings` under `key` on the background executor.
runtime::Task<local::LocalResult<void>> keep(runtime::BackgroundExecutor const& background, local::LocalStore store, std::string key,
                                             GenerationSettings settings);

}  // namespace workspace::outline::settings
