#pragma once

// This computer's settings as the companion reads and keeps them: a read of one key and the writes,
// one after another in the order they were asked for, so that two quick changes of one choice land
// in that order and the newer one is what the next start reads. Both go to the store the
// workspace keeps on this computer, which hands the companion its read and its write of one key.

#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vorn/app/app.h"

namespace workspace::vael::kept_settings {

// The text kept under a key: none when nothing is; why, when it could not be read. A read blocks
// on the file.
using Read = std::function<std::expected<std::optional<std::string>, std::string>(std::string_view key)>;
// Keeps the text under the key; why, when it could not be kept. Blocks on the file.
using Keep = std::function<std::expected<void, std::string>(std::string const& key, std::string const& value)>;

// The store of this computer as the companion is made with it.
struct OnComputer {
    Read read;
    Keep keep;
};

class Writes {
public:
    explicit Writes(Keep keep) : keep_(std::move(keep)) {}

    // Queues the write; `failure` is the warning logged under `target` with the store's reason.
    void keep(std::string key, std::string value, std::string_view target, std::string_view failure, vorn::App& app);

private:
    struct Write {
        std::string key;
        std::string value;
        std::string target;
        std::string failure;
    };
    static vorn::Task<void> drain(std::shared_ptr<Writes> writes, vorn::AsyncApp app);

    Keep keep_;
    std::deque<Write> pending_;
    bool draining_ = false;
    std::weak_ptr<Writes> self_;

    friend std::shared_ptr<Writes> make(Keep keep);
};

std::shared_ptr<Writes> make(Keep keep);

}  // namespace workspace::vael::kept_settings
