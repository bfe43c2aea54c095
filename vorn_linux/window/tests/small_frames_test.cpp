// When the frame texture of a window presented by image is made again.

#include <gtest/gtest.h>

#include "vorn_linux/window/x11_image_present.h"

namespace vorn_linux {
namespace {

// Runs SmallFrames over made-up sequences of per-frame byte counts and compares the indexes of the
// frames after which it asks for a new texture. The three sizes stand for a full redraw (4,608,000
// bytes), a blinking caret (192) and a typed line (460,800, a tenth of the window). Small helpers
// build the sequences, and each case starts from a fresh SmallFrames because the count carries
// over from frame to frame.
constexpr std::size_t whole = 1600 * 720 * 4;
constexpr std::size_t caret = 2 * 24 * 4;
constexpr std::size_t line = whole / 10;

// The frames after which the texture is made again, out of a run of frames that drew these bytes.
std::vector<int> made_again_after(std::vector<std::size_t> const& frames)
{
    SmallFrames small;
    std::vector<int> made;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (small.after_frame(frames[i], whole)) {
            made.push_back(int(i));
        }
    }
    return made;
}

std::vector<std::size_t> repeated(std::size_t bytes, int times) { return std::vector<std::size_t>(std::size_t(times), bytes); }

std::vector<std::size_t> joined(std::initializer_list<std::vector<std::size_t>> parts)
{
    std::vector<std::size_t> all;
    for (auto const& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(SmallFrames, AFrameTextureIsMadeAgainOnlyOnceSmallFramesFollowAWideOne)
{
    // Index 0 is the wide frame, so n small ones fill indexes 1 to n and the answer comes at n.
    // With a typed line at n the count begins anew at n + 1 and ends at 2n.
    int const n = int(SmallFrames::ratio);
    struct Case {
        char const* what;
        std::vector<std::size_t> frames;
        std::vector<int> made;
    } const cases[] = {
        {"a caret blinking from the start: nothing wide was drawn", repeated(caret, 3 * n), {}},
        {"the whole window, then a caret blinking", joined({{whole}, repeated(caret, 3 * n)}), {n}},
        {"frames that draw nothing count as small", joined({{whole}, repeated(0, n)}), {n}},
        {"typed lines between the caret's frames start the count again",
         joined({{whole}, repeated(caret, n - 1), {line}, repeated(caret, n)}), {2 * n}},
        {"a wide frame again (a wheel step) makes room for another",
         joined({{whole}, repeated(caret, n), {whole / 4}, repeated(caret, n)}), {n, 2 * n + 1}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(made_again_after(c.frames), c.made) << c.what;
    }
}

}  // namespace
}  // namespace vorn_linux
