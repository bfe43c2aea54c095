/*
 * Gives each test a new renderer on an EGL context and an instance buffer pool that the whole
 * suite shares. A test passes a scene to render, which returns the pixels read back, then checks
 * single pixels through Rendered::at or the whole picture through expect_golden. The renderer goes
 * after each test, and the pool and then the context after the last one.
 */
#pragma once

// Drawing scenes offscreen through the real renderer on EGL (llvmpipe without a GPU) and comparing
// them with committed golden PNGs. ORLITH_UPDATE_GOLDEN=1 rewrites the goldens instead.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl_renderer.h"
#include "vorn_linux/gpu/offscreen_target.h"

namespace vorn_linux::testing {

inline vorn::Bounds<vorn::ScaledPixels> rect(float x, float y, float w, float h)
{
    return {{vorn::ScaledPixels(x), vorn::ScaledPixels(y)}, {vorn::ScaledPixels(w), vorn::ScaledPixels(h)}};
}

// Clips nothing between the origin and 4096 pixels right and down, which is more than the tests'
// targets span.
inline vorn::ContentMask<vorn::ScaledPixels> everywhere() { return {rect(0, 0, 4096, 4096)}; }

struct Rendered {
    vorn::Size<vorn::DevicePixels> size;
    std::vector<std::uint8_t> rgba;

    std::array<int, 4> at(int x, int y) const
    {
        // Rows are packed without padding: at width 360, pixel (10, 2) starts at byte (2 * 360 +
        // 10) * 4 = 2920. Both coordinates must lie inside size.
        std::size_t i = (std::size_t(y) * std::size_t(size.width.value) + std::size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

class Sheet;

class GlTest : public ::testing::Test {
    friend class Sheet;

protected:
    static void SetUpTestSuite()
    {
        auto made = EglContext::create_offscreen();
        ASSERT_TRUE(made) << made.error().chain_text();
        // Ownership passes to the raw static pointer, which TearDownTestSuite deletes.
        context_ = std::move(*made).release();
        pool_ = make_gl_instance_buffer_pool();
    }
    static void TearDownTestSuite()
    {
        pool_.reset();
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(context_->make_current());
        // The pool outlives this renderer, so a test can reset renderer_ and still inspect pool_.
        renderer_ = std::make_unique<GlRenderer>(pool_, false);
    }
    void TearDown() override { renderer_.reset(); }

    Rendered render(vorn::Scene& scene, int width, int height)
    {
        scene.finish();
        vorn::Size<vorn::DevicePixels> size{vorn::DevicePixels(width), vorn::DevicePixels(height)};
        OffscreenTarget target(size);
        renderer_->update_drawable_size(size);
        auto result = renderer_->render_frame(scene, target.framebuffer());
        // A fatal assertion needs a void function, so a failed frame is recorded here and the
        // pixels are still read.
        EXPECT_TRUE(result) << (result ? "" : result.error().chain_text());
        return {size, target.read_rgba()};
    }

    // Compares with <golden_dir_>/<name>.png within `tolerance` per channel.
    void expect_golden(std::string const& name, Rendered const& image, int tolerance = 3)
    {
        std::filesystem::path path = std::filesystem::path(golden_dir_) / (name + ".png");
        char const* update = std::getenv("ORLITH_UPDATE_GOLDEN");
        // Only the exact value 1 rewrites the picture, and then nothing is compared.
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(write_png(path.string(), image.size, image.rgba));
            return;
        }
        vorn::Size<vorn::DevicePixels> golden_size;
        auto golden = read_png(path.string(), golden_size);
        ASSERT_TRUE(golden) << golden.error().chain_text() << " (ORLITH_UPDATE_GOLDEN=1 writes it)";
        // Must stop here on a mismatch, because the loop indexes both images by the golden's
        // length. It leaves only this function; the calling test goes on.
        ASSERT_EQ(golden_size, image.size);
        int worst = 0;
        std::size_t worst_at = 0;
        for (std::size_t i = 0; i < golden->size(); ++i) {
            int d = std::abs(int((*golden)[i]) - int(image.rgba[i]));
            // Strictly greater, so the first of several equal differences is the one reported.
            if (d > worst) {
                worst = d;
                worst_at = i;
            }
        }
        // Byte 2922 at width 360 is channel 2 of pixel 730, reported as (10, 2).
        std::size_t pixel = worst_at / 4;
        EXPECT_LE(worst, tolerance) << name << ": channel " << worst_at % 4 << " of pixel ("
                                    << pixel % std::size_t(image.size.width.value) << ", "
                                    << pixel / std::size_t(image.size.width.value) << ") differs by " << worst;
        // Keeps the drawn picture for comparison by eye; the write's own result is ignored, as the
        // test has failed already.
        if (worst > tolerance) {
            (void)write_png("/tmp/" + name + ".actual.png", image.size, image.rgba);
        }
    }

    // Relative to the test's folder, where ctest runs it.
    std::string golden_dir_ = "gpu/tests/gl/golden";
    static EglContext* context_;
    static inline std::shared_ptr<InstanceBufferPool> pool_;
    std::unique_ptr<GlRenderer> renderer_;
};

// Being inline lets several test sources include this header without defining the pointer twice.
inline EglContext* GlTest::context_ = nullptr;

}  // namespace vorn_linux::testing
