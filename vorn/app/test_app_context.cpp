/*
 * Builds an App on a test dispatcher and test platform, with an empty asset source and an HTTP
 * client that refuses every request.
 */
#include "vorn/app/test_app_context.h"

namespace vorn {

TestAppContext::TestAppContext(std::uint64_t seed)
    : dispatcher_(std::make_shared<runtime::TestDispatcher>(seed)),
      platform_(std::make_shared<TestPlatform>(dispatcher_)),
      cell_(App::new_app(platform_, std::make_shared<EmptyAssetSource>(), std::make_shared<NullHttpClient>()))
{
}

TestAppContext::TestAppContext(std::shared_ptr<PlatformTextSystem> text_system, std::uint64_t seed)
    : dispatcher_(std::make_shared<runtime::TestDispatcher>(seed)),
      platform_(std::make_shared<TestPlatform>(dispatcher_))
{
    // The text system goes in before the App is created on the platform, which is why cell_ is
    // filled in the body here.
    platform_->set_text_system(std::move(text_system));
    cell_ = App::new_app(platform_, std::make_shared<EmptyAssetSource>(), std::make_shared<NullHttpClient>());
}

AsyncApp TestAppContext::to_async()
{
    auto app = cell_->borrow_mut();
    return app->to_async();
}

}  // namespace vorn
