// Positions found from the last place.

#include <random>

#include <gtest/gtest.h>

#include "collab/yjs/types.h"

namespace collab::yjs {
namespace {

std::vector<std::string> tags(XmlFragment fragment)
{
    std::vector<std::string> names;
    for (auto const& child : fragment.children()) {
        names.push_back(std::get<XmlElement>(child).tag());
    }
    return names;
}

// Positions in a sequence are found from the place last looked up. Local inserts, removals and
// lookups at random places, with another writer's changes taken in between, must land where a
// walk from the start would: the children stay in the order a plain list of them says.
TEST(Sequence, PositionsFoundFromTheLastPlaceMatchAWalkFromTheStart)
{
    Doc ours(1);
    Doc theirs(2);
    XmlFragment mine = xml_fragment(ours, "page");
    XmlFragment other = xml_fragment(theirs, "page");
    std::vector<std::string> model;
    std::mt19937 random(7);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    int made = 0;

    for (int round = 0; round < 400; ++round) {
        std::size_t const length = model.size();
        switch (below(6)) {
        case 0:
        case 1: {
            std::size_t const at = below(length + 1);
            std::string const tag = "e" + std::to_string(made++);
            ours.transact([&](Transaction& t) { mine.insert_element(t, at, tag); });
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), tag);
            break;
        }
        case 2:
            if (length > 0) {
                std::size_t const at = below(length);
                std::size_t const count = std::min(length - at, 1 + below(3));
                ours.transact([&](Transaction& t) { mine.remove(t, at, count); });
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at), model.begin() + static_cast<std::ptrdiff_t>(at + count));
            }
            break;
        case 3:
            if (length > 0) {
                std::size_t const at = below(length);
                auto const child = mine.child(at);
                ASSERT_TRUE(child) << "round " << round;
                EXPECT_EQ(std::get<XmlElement>(*child).tag(), model[at]) << "round " << round;
            }
            break;
        case 4: {
            // The other writer edits its copy, and both take in each other's changes.
            ASSERT_TRUE(theirs.apply_update(ours.encode_state_as_update(theirs.state_vector())));
            std::size_t const at = below(other.length() + 1);
            theirs.transact([&](Transaction& t) {
                other.insert_element(t, at, "o" + std::to_string(made++));
                if (other.length() > 2) {
                    other.remove(t, 0, 1);
                }
            });
            ASSERT_TRUE(ours.apply_update(theirs.encode_state_as_update(ours.state_vector())));
            model = tags(mine);
            break;
        }
        default:
            EXPECT_FALSE(mine.child(length)) << "round " << round;
            break;
        }
        ASSERT_EQ(tags(mine), model) << "round " << round;
    }
    ASSERT_TRUE(theirs.apply_update(ours.encode_state_as_update(theirs.state_vector())));
    EXPECT_EQ(tags(other), model);
    EXPECT_EQ(ours.encode_state_as_update(), theirs.encode_state_as_update());
}

}  // namespace
}  // namespace collab::yjs
