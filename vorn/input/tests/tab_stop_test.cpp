// The tab order and its traversal.

#include <gtest/gtest.h>

#include "vorn/input/tab_stop.h"

namespace vorn {
namespace {

// Paints a frame's tab order from a script: "5" records a tab stop with index 5, "5n" one that is
// not a tab stop, "(1" opens a group with index 1 and ")" closes it. Handles are named by their
// position in the script.
struct TabFixture {
    // Handles are built with a pointer to this map, so a test can also add an id to it that is not
    // recorded in tabs.
    std::shared_ptr<FocusMap> map = std::make_shared<FocusMap>();
    // Brackets take no position: in "(1", "5", "0", ")", "1" the handles are 0, 1 and 2.
    std::vector<FocusHandle> handles;
    TabStopMap tabs;

    explicit TabFixture(std::initializer_list<std::string_view> script)
    {
        for (std::string_view step : script) {
            if (step.starts_with('(')) {
                tabs.begin_group(std::stoll(std::string(step.substr(1))));
                continue;
            }
            if (step == ")") {
                tabs.end_group();
                continue;
            }
            FocusHandle handle(map->insert(), map);
            bool const stop = !step.ends_with('n');
            // std::stoll stops at the first character that is not part of the number, so "0n"
            // reads as 0 and "-1" keeps its sign.
            handle.set_tab_index(std::stoll(std::string(step))).set_tab_stop(stop);
            // Recorded before the handle is moved into the vector on the next line.
            tabs.insert(handle);
            handles.push_back(std::move(handle));
        }
    }

    // Gives nullopt both for no handle and for one the script did not create, such as a handle
    // added by a test.
    std::optional<std::size_t> name_of(std::optional<FocusHandle> const& handle) const
    {
        if (!handle) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < handles.size(); ++i) {
            if (handles[i].id() == handle->id()) {
                return i;
            }
        }
        return std::nullopt;
    }

    // The handles visited by `count` steps of next from nothing focused.
    std::vector<std::size_t> forward(int count) const
    {
        std::vector<std::size_t> visited;
        // An empty focus asks for the first stop; after that each result becomes the next starting
        // point.
        std::optional<FocusId> focus;
        for (int i = 0; i < count; ++i) {
            auto next = tabs.next(focus);
            // Without a tab stop there is no next handle, and the list ends up shorter than count.
            if (!next) {
                break;
            }
            visited.push_back(*name_of(next));
            focus = next->id();
        }
        return visited;
    }
    // The mirror of forward: an empty focus asks prev for the last stop.
    std::vector<std::size_t> backward(int count) const
    {
        std::vector<std::size_t> visited;
        std::optional<FocusId> focus;
        for (int i = 0; i < count; ++i) {
            auto prev = tabs.prev(focus);
            if (!prev) {
                break;
            }
            visited.push_back(*name_of(prev));
            focus = prev->id();
        }
        return visited;
    }
};

using Order = std::vector<std::size_t>;

TEST(TabStopTest, OrderByIndexPathThenPaintOrder)
{
    struct Case {
        char const* name;
        TabFixture fixture;
        Order forward;
        Order backward;
    };
    // With indices 2, 1, 1 the two equal ones keep paint order, so the walk is 1, 2, 0 and then
    // wraps to 1. In the group row, handle 2 has index 1 like the group but comes before its
    // members although painted later; inside the group index 0 goes before 5, giving 2, 1, 0, 3.
    Case const cases[] = {
        {"indices 2, 1, 1", TabFixture{"2", "1", "1"}, {1, 2, 0, 1}, {0, 2, 1, 0}},
        {"negative before zero", TabFixture{"0", "0", "-1"}, {2, 0, 1, 2}, {1, 0, 2, 1}},
        {"a group beside plain handles", TabFixture{"(1", "5", "0", ")", "1", "2"}, {2, 1, 0, 3, 2}, {3, 0, 1, 2, 3}},
        {"non tab stops are skipped", TabFixture{"0", "0n", "0"}, {0, 2, 0}, {2, 0, 2}},
        {"an unclosed group nests what follows", TabFixture{"(5", "0", "0"}, {0, 1, 0}, {1, 0, 1}},
        {"no tab stop at all", TabFixture{"0n", "1n"}, {}, {}},
    };
    for (auto const& c : cases) {
        // The length of the expected list sets the number of steps. Rows with tab stops list one
        // entry more than they have stops, which shows the wrap-around.
        EXPECT_EQ(c.fixture.forward(static_cast<int>(c.forward.size())), c.forward) << c.name;
        EXPECT_EQ(c.fixture.backward(static_cast<int>(c.backward.size())), c.backward) << c.name;
    }
}

TEST(TabStopTest, TraversalStartsFromAFocusedNonStopAndOverFromAnUnpaintedId)
{
    TabFixture const f{"0", "0n", "0", "0"};
    EXPECT_EQ(f.name_of(f.tabs.next(f.handles[1].id())), 2u) << "a focused non tab stop is still a starting point";
    EXPECT_EQ(f.name_of(f.tabs.prev(f.handles[1].id())), 0u);
    // This id lives in the same map but was not recorded in tabs, so next gives the first stop and
    // prev the last, as with nothing focused.
    FocusHandle const elsewhere(f.map->insert(), f.map);
    EXPECT_EQ(f.name_of(f.tabs.next(elsewhere.id())), 0u) << "an id not painted this frame starts over";
    EXPECT_EQ(f.name_of(f.tabs.prev(elsewhere.id())), 3u);
}

TEST(TabStopTest, AHandleRecordedTwiceIsTraversedFromItsLaterRecord)
{
    // A view reused from the frame before records its handles again after others were painted.
    auto map = std::make_shared<FocusMap>();
    std::vector<FocusHandle> handles;
    TabStopMap tabs;
    for (int i = 0; i < 3; ++i) {
        // emplace_back returns the stored handle, so the flag is set on the element itself. No
        // index is set, which leaves paint order to decide.
        handles.emplace_back(map->insert(), map).set_tab_stop(true);
        tabs.insert(handles.back());
    }
    // The records now run 0, 1, 2, 0. Going back from the second 0 must reach 2, and going forward
    // from it wraps to the first record, which is handle 0 again.
    tabs.insert(handles[0]);
    EXPECT_EQ(tabs.prev(handles[0].id())->id(), handles[2].id()) << "back from the later record";
    EXPECT_EQ(tabs.next(handles[2].id())->id(), handles[0].id());
    EXPECT_EQ(tabs.next(handles[0].id())->id(), handles[0].id()) << "nothing after the later record: over from the first";
}

}  // namespace
}  // namespace vorn
