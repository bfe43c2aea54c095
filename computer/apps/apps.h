#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "computer/apps/driver.h"
#include "computer/apps/error.h"
#include "computer/apps/said.h"

namespace computer::apps {

class Queue;

// Where the bundled driver lies and who hosts it: the data folder the deployment chose (none when
// this computer has none) and the application's identifier.
struct Bundle {
    std::filesystem::path executable;
    std::filesystem::path data_dir;
    std::string identifier;
};

// The handle of the driver service: every copy shares one queue, one thread named "cua-driver"
// and one driver, which the thread starts at the first call and again after a failure that
// leaves it unusable. Calls are served strictly one at a time, in the order they were queued.
class Apps {
public:
    // The one service of this process for the driver beside the executable.
    [[nodiscard]] static std::expected<Apps, std::error_code> bundled(Bundle const& bundle);
    // A service of its own for the driver at `driver.path`; it ends with its last handle.
    [[nodiscard]] static std::expected<Apps, std::error_code> start(Driver driver);

    // Blocks until the driver answered; callers run it off the main thread.
    [[nodiscard]] std::expected<Said, AppsError> call(std::string_view name, Arguments arguments) const;

private:
    explicit Apps(std::shared_ptr<Queue> queue) : queue_(std::move(queue)) {}
    std::shared_ptr<Queue> queue_;
};

// The driver for a bundle: "cua-driver" beside the executable, its home "cua-driver" in the data
// folder, the identifier as the host's (or "com.orlith.app").
// "this computer has no application data folder"
std::error_code no_data_folder();

[[nodiscard]] std::expected<Driver, std::error_code> bundled_driver(Bundle const& bundle);

}  // namespace computer::apps
