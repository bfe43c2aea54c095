// The pooled element blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "util/sanitizers.h"
#include "vorn/element/element_blocks.h"

namespace vorn {
namespace {

// Whether given-back blocks are kept for reuse: not under AddressSanitizer, which element_blocks.cpp
// keeps out of the way so that a use after release is still reported.
constexpr bool blocks_kept = !util::address_sanitizer;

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
    // On a thread of its own, whose lists are new: the sizes they keep are the first this test takes.
    std::thread([] {
        struct Taken {
            unsigned char* block;
            std::size_t size;
            unsigned char mark;
        };
        std::vector<Taken> taken;
        auto take = [&](std::size_t size) {
            auto* block = static_cast<unsigned char*>(element_blocks::take(size));
            auto const mark = static_cast<unsigned char>(1 + taken.size() % 251);
            std::memset(block, mark, size);
            taken.push_back({block, size, mark});
        };
        // More sizes than the lists keep, and more blocks of one size than its list keeps, so that
        // both the kept and the freed paths run.
        for (std::size_t size = 16; size <= 16 * 40; size += 16) {
            for (int i = 0; i < 3; ++i) {
                take(size);
            }
        }
        for (int i = 0; i < 5000; ++i) {
            take(48);
        }
        // Whole: every byte of every block still holds its own mark, so no two blocks overlap.
        for (Taken const& t : taken) {
            ASSERT_TRUE(std::all_of(t.block, t.block + t.size, [&](unsigned char b) { return b == t.mark; }))
                << "a block of " << t.size << " bytes was written over";
        }
        std::set<void*> given;
        for (Taken const& t : taken) {
            element_blocks::give(t.block, t.size);
            if (t.size == 48) {
                given.insert(t.block);
            }
        }
        // Handed out again: blocks taken together are distinct, and while blocks are kept they are
        // the ones given back.
        std::set<void*> again;
        for (int i = 0; i < 100; ++i) {
            void* block = element_blocks::take(48);
            std::memset(block, 0, 48);
            EXPECT_TRUE(again.insert(block).second) << "a block was handed out twice";
            if (blocks_kept) {
                EXPECT_TRUE(given.contains(block)) << "a block came from the allocator while blocks were kept";
            }
        }
        for (void* block : again) {
            element_blocks::give(block, 48);
        }
    }).join();
}

}  // namespace
}  // namespace vorn
