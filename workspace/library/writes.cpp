// The library's store writes, one after another.

#include "workspace/library/writes.h"

namespace workspace::library {

void Writes::push(std::move_only_function<void()> write) const
{
    {
        std::lock_guard lock(queue_->mutex);
        queue_->writes.push_back(std::move(write));
        if (queue_->draining) {
            return;  // the job that drains the queue takes it after those before it
        }
        queue_->draining = true;
    }
    executor_
        .spawn([queue = queue_]() -> runtime::Task<void> {
            for (;;) {
                std::move_only_function<void()> next;
                {
                    std::lock_guard lock(queue->mutex);
                    if (queue->writes.empty()) {
                        queue->draining = false;
                        co_return;
                    }
                    next = std::move(queue->writes.front());
                    queue->writes.pop_front();
                }
                next();
            }
        })
        .detach();
}

}  // namespace workspace::library
