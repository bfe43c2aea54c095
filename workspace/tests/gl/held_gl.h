#pragma once

#include <string>
#include <utility>

#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace workspace::testing {

// The renderer of the GL tests, held beside a workspace fixture (which is the test itself), with
// the folder of its goldens.
struct HeldGl : vorn_linux::testing::GlTest {
    explicit HeldGl(std::string golden_dir) { golden_dir_ = std::move(golden_dir); }
    void TestBody() override {}
    using GlTest::expect_golden;
    using GlTest::render;
    using GlTest::renderer_;
    using GlTest::SetUp;
    using GlTest::SetUpTestSuite;
    using GlTest::TearDown;
    using GlTest::TearDownTestSuite;
};

}  // namespace workspace::testing
