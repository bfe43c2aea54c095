// The start-up builder that makes the application and runs the platform's event loop.

#include "vorn/application/application.h"

#include "vorn/elements/fallback_prompt.h"
#include "vorn/platform/platform.h"

namespace vorn {

// Builds the application cell over a platform and connects the platform's callbacks to it. Those
// callbacks hold weak references, so one that arrives after the cell is gone does nothing. Each
// callback borrows the cell for itself, so run() must end its own borrow before it enters the
// event loop.
Application Application::with_platform(std::shared_ptr<Platform> platform)
{
    std::shared_ptr<AppCell> cell =
        App::new_app(std::move(platform), std::make_shared<EmptyAssetSource>(), std::make_shared<NullHttpClient>());
    set_fallback_prompt_builder(*cell->borrow_mut(), fallback_prompt_renderer);
    return Application(std::move(cell));
}

Application& Application::with_asset_source(std::shared_ptr<AssetSource> source)
{
    cell_->borrow_mut()->set_asset_source(std::move(source));
    return *this;
}

Application& Application::on_reopen(std::move_only_function<void(App&)> f)
{
    std::weak_ptr<AppCell> weak = cell_;
    auto app = cell_->borrow_mut();
    app->platform().on_reopen([weak, f = std::move(f)]() mutable {
        if (auto cell = weak.lock()) {
            auto app = cell->borrow_mut();
            f(*app);
        }
    });
    return *this;
}

void Application::run(std::move_only_function<void(App&)> on_launch)
{
    std::weak_ptr<AppCell> weak = cell_;
    std::shared_ptr<Platform> platform;
    {
        auto app = cell_->borrow_mut();
        // Shares ownership with the cell while pointing at the platform inside it, so both stay
        // alive until the loop returns, without holding a borrow.
        platform = std::shared_ptr<Platform>(cell_, &app->platform());
    }
    platform->run([weak, on_launch = std::move(on_launch)]() mutable {
        if (auto cell = weak.lock()) {
            auto app = cell->borrow_mut();
            app->displays_changed();
            app->update([&](App& app) { on_launch(app); });
        }
    });
}

}  // namespace vorn
