#pragma once

#include <functional>
#include <memory>

#include "vorn/app/app.h"

namespace vorn {

// The start-up builder: makes the application over a platform and hands control to the
// platform's event loop.
class Application {
public:
    // Builds the application with the empty asset source and the null HTTP client.
    static Application with_platform(std::shared_ptr<Platform> platform);

    // Replaces the asset source (start-up gives the UI kit's embedded assets here).
    Application& with_asset_source(std::shared_ptr<AssetSource> source);
    // Calls `f(App&)` when the platform reports that the running application was reopened.
    Application& on_reopen(std::move_only_function<void(App&)> f);
    // Runs the event loop; once the platform has launched, re-reads the displays and calls
    // `on_launch(App&)`, in one borrow of the application. Returns when the loop ends.
    void run(std::move_only_function<void(App&)> on_launch);

    std::shared_ptr<AppCell> const& cell() const { return cell_; }

private:
    explicit Application(std::shared_ptr<AppCell> cell) : cell_(std::move(cell)) {}
    std::shared_ptr<AppCell> cell_;
};

}  // namespace vorn
