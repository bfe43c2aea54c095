#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vorn/element/element_blocks.h"

namespace vorn {
namespace {

// Counts the values alive, so that a box that forgets to destroy (or destroys twice) shows.
struct Counted {
    static inline int alive = 0;
    std::string text;

    Counted() { ++alive; }
    Counted(std::string t) : text(std::move(t)) { ++alive; }
    Counted(Counted const& other) : text(other.text) { ++alive; }
    Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++alive; }
    Counted& operator=(Counted const&) = default;
    ~Counted() { --alive; }
};

TEST(ElementBoxTest, CopiesAreIndependentMovesEmptyTheSourceAndEveryValueIsDestroyedOnce)
{
    Counted::alive = 0;
    {
        ElementBox<Counted> none;
        EXPECT_FALSE(none);
        ElementBox<Counted> a(Counted("hover"));
        ElementBox<Counted> b = a;
        b->text = "pressed";
        EXPECT_EQ(a->text, "hover");
        EXPECT_EQ(Counted::alive, 2);

        ElementBox<Counted> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(c->text, "hover");

        c = b;  // the old value goes, a copy of b's comes
        EXPECT_EQ(c->text, "pressed");
        EXPECT_EQ(Counted::alive, 2);
        b = std::move(none);
        EXPECT_FALSE(b);
        EXPECT_EQ(Counted::alive, 1);

        EXPECT_EQ(none.ensure().text, "");
        none.ensure().text = "focus";
        EXPECT_EQ(none->text, "focus");
        EXPECT_EQ(Counted::alive, 2);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(ElementBlocksTest, BlocksOfManySizesComeBackWholeAndAreHandedOutAgain)
{
    // More sizes than the lists keep, and more blocks of one size than a frame is likely to give
    // back, so that both the kept and the freed paths run.
    std::vector<std::pair<void*, std::size_t>> blocks;
    for (std::size_t size = 16; size <= 16 * 40; size += 16) {
        for (int i = 0; i < 3; ++i) {
            void* block = element_blocks::take(size);
            std::memset(block, 0xab, size);
            blocks.emplace_back(block, size);
        }
    }
    for (int i = 0; i < 5000; ++i) {
        blocks.emplace_back(element_blocks::take(48), 48);
    }
    for (auto [block, size] : blocks) {
        element_blocks::give(block, size);
    }
    for (int i = 0; i < 5000; ++i) {
        void* block = element_blocks::take(48);
        std::memset(block, 0, 48);
        element_blocks::give(block, 48);
    }
}

}  // namespace
}  // namespace vorn
