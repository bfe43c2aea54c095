#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "examples/tests/x11/xtest_driver.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace gallery::testing {

using GalleryDrive = std::function<vorn::Task<void>(vorn::AsyncApp, Opened, examples::testing::XTestInput)>;

// Opens the gallery at 1000×760 in `server` and runs `drive` over it; whether it ran. Reduced
// motion is set as given, or left to the desktop when none is given. With it nothing moves, so
// frames come only when something changes and each step is settled when it is looked at: the
// spinners and the motion section would otherwise keep the application drawing and slow every step.
inline bool run_gallery(vorn_linux::testing::PrivateXServer& server, GalleryDrive drive, std::optional<bool> reduced_motion = true,
                        std::chrono::seconds limit = std::chrono::seconds(60))
{
    return examples::testing::run_driven(
        server,
        [&](vorn::App& app, examples::testing::XTestInput input) -> std::optional<examples::testing::Drive> {
            if (reduced_motion) {
                app.reduced_motion = *reduced_motion;
            }
            auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(1000), vorn::px(760)}});
            if (!opened) {
                ADD_FAILURE() << opened.error().chain_text();
                return std::nullopt;
            }
            return [drive, opened = *opened, input](vorn::AsyncApp cx) { return drive(std::move(cx), opened, input); };
        },
        limit);
}

}  // namespace gallery::testing
