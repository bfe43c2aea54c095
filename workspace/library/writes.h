#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "runtime/executor.h"

namespace workspace::library {

// The library's store writes, run one after another on the background executor in the order they
// were asked for. Each write replaces a whole list, so two writes running side by side could leave
// the older list on disk after the newer one. Copies share one queue; a write already asked for
// still runs when every copy is gone.
class Writes {
public:
    explicit Writes(runtime::BackgroundExecutor executor)
        : executor_(std::move(executor)), queue_(std::make_shared<Queue>())
    {
    }

    void push(std::move_only_function<void()> write) const;

private:
    struct Queue {
        std::mutex mutex;
        std::deque<std::move_only_function<void()>> writes;
        bool draining = false;
    };

    runtime::BackgroundExecutor executor_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace workspace::library
