#pragma once

#include <source_location>
#include <type_traits>

#include "runtime/executor.h"

namespace workspace::local {

// Store work blocks on file access, so it never runs on the main thread. This runs `job` (a store
// or handle operation, with copies of the values it needs) as a job on the background executor and
// gives the task to await, as a rule from a main-thread task; failures come back as the job's own
// error values. Dropping the task before the job has started means the job never runs.
template <typename Job>
auto in_background(runtime::BackgroundExecutor const& executor, Job job,
                   std::source_location location = std::source_location::current())
    -> runtime::Task<std::invoke_result_t<Job&>>
{
    using Output = std::invoke_result_t<Job&>;
    return executor.spawn([job = std::move(job)]() mutable -> runtime::Task<Output> { co_return job(); }, location);
}

}  // namespace workspace::local
