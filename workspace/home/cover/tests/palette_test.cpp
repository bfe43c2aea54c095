// The cover palettes.

#include <set>

#include <gtest/gtest.h>

#include "testing/service/service.h"
#include "testing/service/projects_area.h"
#include "workspace/home/cover/palette.h"

namespace workspace::home::cover {
namespace {

// Without a key argument the project has none, so palette_for goes straight to the hash of the id.
api::projects::Project project(std::string id, std::optional<std::string> key = std::nullopt)
{
    api::projects::Project made;
    made.id = std::move(id);
    made.cover_palette_key = std::move(key);
    return made;
}

TEST(CoverPalette, ANamedKeyPicksItsPaletteElseTheHashedFallback)
{
    std::set<std::string_view> keys;
    // Addresses are compared, not colours, so the test passes only if palette_for returns the
    // table's own entry and not a copy. The set drops duplicates, so its size also shows that no
    // two entries share a key.
    for (auto const& palette : palettes) {
        keys.insert(palette.key);
        EXPECT_EQ(&palette_for(project("any", std::string(palette.key))), &palette);
    }
    EXPECT_EQ(keys.size(), 17u);
    EXPECT_EQ(&palette_for(project("x", "grey")), &palettes[16]);

    EXPECT_EQ(fnv1a_utf16(""), 2166136261u);
    EXPECT_EQ(&palette_for(project("")), &palettes[5]) << "2166136261 mod 16 = 5: the sixth entry";
    EXPECT_EQ(&palette_for(project("", "Ember")), &palettes[5]) << "keys are compared with their case";
    EXPECT_EQ(&palette_for(project("", " ember")), &palettes[5]);
    // "a" is one unit; U+1F30A is two surrogate units, hashed as such.
    EXPECT_EQ(fnv1a_utf16("a"), (2166136261u ^ 0x61u) * 16777619u);
    // The expected hash is worked out with the FNV step written out here, so the check does not
    // lean on the function under test.
    std::uint32_t pair = 2166136261u;
    for (std::uint32_t unit : {0xD83Cu, 0xDF0Au}) {
        pair = (pair ^ unit) * 16777619u;
    }
    EXPECT_EQ(fnv1a_utf16("\U0001F30A"), pair);
    // The ids vary only in their number, to spread the hashes over the table. Asking twice for the
    // same id checks that the pick is stable.
    for (int i = 0; i < 500; ++i) {
        auto const id = "project-" + std::to_string(i);
        EXPECT_NE(&palette_for(project(id)), &palettes[16]) << "grey is never a fallback";
        EXPECT_EQ(&palette_for(project(id)), &palette_for(project(id)));
    }
}

TEST(CoverPalette, TheStandInsCoversUseTheSameWords)
{
    auto service = standin::Service::start({.seeded_chats = false});
    // The lock is held to the end of the test because the loop reads the service's own records by
    // reference.
    auto lock = service->lock();
    std::size_t named = 0;
    for (auto const& record : service->area<standin::ProjectsArea>().library().projects) {
        // Projects without a string key are passed over, since the hash serves them.
        if (record.contains("cover_palette_key") && record["cover_palette_key"].is_string()) {
            ++named;
            auto const key = record["cover_palette_key"].get<std::string>();
            EXPECT_TRUE(std::ranges::any_of(palettes, [&](CoverPalette const& p) { return p.key == key; })) << key;
        }
    }
    // Without this the test would also pass when no record had a key and nothing had been
    // compared.
    EXPECT_GT(named, 0u);
}

TEST(CoverPalette, ColoursConvertToHsl)
{
    auto const white = color(0xfffdf5);
    // Lightness is the mean of the largest and smallest channels, here 0xff and 0xf5: (1 + 0.9608)
    // / 2 is about 0.980.
    EXPECT_NEAR(white.l, (1.0f + 245.0f / 255.0f) / 2.0f, 1e-4);
    // Equal channels have no hue, so both saturation and hue are expected to be exactly zero.
    auto const grey = color(0x808080);
    EXPECT_FLOAT_EQ(grey.s, 0.0f);
    EXPECT_FLOAT_EQ(grey.h, 0.0f);
    auto const blue = color(0x0000ff);
    // Hue is a fraction of a full turn, not degrees: blue's 240 of 360 is 4/6.
    EXPECT_NEAR(blue.h, 4.0f / 6.0f, 1e-5);
    EXPECT_FLOAT_EQ(blue.a, 1.0f);
}

}  // namespace
}  // namespace workspace::home::cover
