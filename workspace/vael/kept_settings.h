#pragma once

// The companion's writes of this computer's settings, one after another in the order they were
// asked for: two quick changes of one choice land in that order, so the newer one is what the
// next start reads.

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "vorn/app/app.h"
#include "workspace/local/local_store.h"

namespace workspace::vael::kept_settings {

class Writes {
public:
    explicit Writes(local::LocalStore store) : store_(std::move(store)) {}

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

    local::LocalStore store_;
    std::deque<Write> pending_;
    bool draining_ = false;
    std::weak_ptr<Writes> self_;

    friend std::shared_ptr<Writes> make(local::LocalStore store);
};

std::shared_ptr<Writes> make(local::LocalStore store);

}  // namespace workspace::vael::kept_settings
