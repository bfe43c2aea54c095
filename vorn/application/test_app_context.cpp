// The tests' application over the test platform and its deterministic dispatcher.

#include "vorn/application/test_app_context.h"

#include "vorn/elements/fallback_prompt.h"

namespace vorn {

TestAppContext::TestAppContext(std::uint64_t seed)
    : dispatcher_(std::make_shared<runtime::TestDispatcher>(seed)),
      platform_(std::make_shared<TestPlatform>(dispatcher_))
{
    build_app();
}

TestAppContext::TestAppContext(std::shared_ptr<PlatformTextSystem> text_system, std::uint64_t seed)
    : dispatcher_(std::make_shared<runtime::TestDispatcher>(seed)),
      platform_(std::make_shared<TestPlatform>(dispatcher_))
{
    platform_->set_text_system(std::move(text_system));
    build_app();
}

// As the application's start-up builds it. Outside an update: a flush now would clear the element
// arena that elements a test built before the application hold on to.
void TestAppContext::build_app()
{
    cell_ = App::new_app(platform_, std::make_shared<EmptyAssetSource>(), std::make_shared<NullHttpClient>());
    set_fallback_prompt_builder(*cell_->borrow_mut(), fallback_prompt_renderer);
}

AsyncApp TestAppContext::to_async()
{
    auto app = cell_->borrow_mut();
    return app->to_async();
}

}  // namespace vorn
