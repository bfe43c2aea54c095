#pragma once

// A companion entity over a real store in a test window, without a workspace (its host answers as
// none): the store, the window and the handles a test of the entity reads and updates it through.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "storage/store.h"
#include "storage/tests/temp_folder.h"
#include "vorn/application/test_platform_window.h"
#include "connection/connection.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/local/local_store.h"
#include "workspace/vael/host/workspace_host.h"
#include "companion/kept_settings.h"
#include "workspace/vael/tests/fake_host.h"
#include "companion/vael.h"

namespace workspace::vael::fixture {

class VaelEntityTest : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
        platform = std::make_shared<vorn::TestPlatformWindow>();
        window = cx->update([&](vorn::App& app) { return vorn::add_test_window(app, platform); });
    }
    void TearDown() override
    {
        vael.reset();
        platform.reset();
        cx->release_app();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    local::LocalStore local() const { return local::LocalStore::open(*store); }

    // The companion of a signed-in connection, without a realtime channel.
    void make()
    {
        connection.emplace(connect());
        vael = cx->update_window(*window, [&](vorn::Window& w, vorn::App& app) {
                     return app.new_entity<Vael>([&](vorn::Context<Vael>& c) {
                         return Vael(*connection, kept_on_computer(local()), std::nullopt, host, w, c);
                     });
                 });
    }

    template <typename F>
    auto update(F&& f)
    {
        return cx->update_window(*window, [&](vorn::Window& w, vorn::App& app) {
                     return app.update_entity(*vael, [&](Vael& v, vorn::Context<Vael>& c) { return f(v, w, c); });
                 });
    }
    template <typename F>
    auto read(F&& f)
    {
        return cx->read_entity(*vael, [&](Vael const& v, vorn::App&) { return f(v); });
    }

    storage::testing::TempFolder folder;
    std::optional<storage::Store> store;
    std::optional<connection::Connection> connection;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> window;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    std::optional<vorn::Entity<Vael>> vael;
};

}  // namespace workspace::vael::fixture
