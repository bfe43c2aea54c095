// The rules the outline's parts keep behind their operations: the scene list's numbering, local
// scenes and selection, a continuation's placing, and the order and failures of the saves.

#include <gtest/gtest.h>

#include "workspace/outline/editing.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/saves.h"
#include "workspace/outline/scene_list.h"

namespace workspace::outline::scenes {
namespace {

// Exercises a scene list and the bookkeeping of saves as running sequences, where most checks rest
// on the state left by the calls before them. The helpers build saved scenes from an id, a page
// and a zero-based order, read them into a list, and flatten the list into "id=number" strings, so
// one comparison covers both sequence and numbering. The first two tests follow scenes through
// insertion, saving, removal and placing. The last drives the saves alone: it returns what should
// be sent, and the test plays the part of the service by reporting each end.
OutlineScene listed(std::string id, std::optional<std::uint32_t> page, std::uint32_t order)
{
    // The title copies the id before the key moves it: braced initializers run left to right, so
    // the order of these fields matters.
    return OutlineScene{.title = id, .key = Saved{std::move(id)}, .page_number = page, .sort_order = order};
}

SceneList read_list(std::vector<OutlineScene> scenes)
{
    SceneList list;
    list.read(std::move(scenes), runtime::Instant{});
    return list;
}

// Local scenes all print as "local", so this shows where they stand but cannot tell two of them
// apart.
std::vector<std::string> numbers_of(SceneList const& list)
{
    std::vector<std::string> out;
    for (auto const& scene : list.in_order()) {
        out.push_back((scene.key.saved() ? scene.key.saved()->id : "local") + "=" + scene.display_number());
    }
    return out;
}

TEST(OutlineSceneList, ABlankSceneIsNumberedSelectedAndTakesItsIdOnceSaved)
{
    auto list = read_list({listed("a", 1, 0), listed("b", 1, 1), listed("c", 2, 0)});
    EXPECT_FALSE(list.loading());
    EXPECT_FALSE(list.add_blank(Saved{"gone"})) << "no anchor, no scene";
    EXPECT_EQ(list.size(), 3u);

    // The blank scene takes order 1 right after "a", which pushes "b" from order 1 to 2 and so
    // from 1.2 to 1.3.
    auto const number = list.add_blank(Saved{"a"});
    ASSERT_TRUE(number);
    EXPECT_EQ(numbers_of(list), (std::vector<std::string>{"a=1.1", "local=1.2", "b=1.3", "c=2.1"})) << "only its page is numbered again";
    EXPECT_EQ(list.selected(), SceneKey(Local{*number}));
    EXPECT_TRUE(list.find(Local{*number})->untouched());

    EXPECT_FALSE(list.commit(Local{*number}, editing::SceneField::Title, "  ")) << "an emptied field keeps its placeholder";
    EXPECT_TRUE(list.commit(Local{*number}, editing::SceneField::Description, "Gulls"));
    EXPECT_FALSE(list.commit(Saved{"gone"}, editing::SceneField::Title, "Gulls"));

    // The reply carries the page and order the blank scene already holds, with an empty title
    // where the local scene showed its placeholder.
    api::scenes::Scene const reply{.id = "s-new", .project_id = "p", .page_number = 1, .sort_order = 1, .title = "", .summary = "Gulls"};
    auto const* kept = list.saved_as(*number, reply);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->title, "") << "an unwritten text is empty once on the service";
    EXPECT_EQ(kept->summary, "Gulls");
    EXPECT_EQ(list.selected(), SceneKey(Saved{"s-new"})) << "the selection follows the scene to its id";
    EXPECT_EQ(list.saved_as(*number, reply), nullptr) << "the local number is gone";

    // Removal hands back the removed scene, so its page is still known afterwards, and closes the
    // gap: "b" returns from 1.3 to 1.2.
    auto const removed = list.remove(Saved{"s-new"});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->page_number, 1u);
    EXPECT_FALSE(list.selected()) << "the selection goes with its scene";
    EXPECT_EQ(numbers_of(list), (std::vector<std::string>{"a=1.1", "b=1.2", "c=2.1"}));
    EXPECT_FALSE(list.remove(Saved{"s-new"}));
    auto const orders = list.page_orders(1);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].id, "b");
    EXPECT_EQ(orders[1].updates.sort_order, 1u);
}

TEST(OutlineSceneList, AContinuationIsPlacedAfterItsAnchorOrLastOnItsPage)
{
    auto list = read_list({listed("a", 1, 0), listed("b", 1, 1), listed("c", 3, 0)});
    // The planned scenes carry no page here, so the page is set by hand once the list has given
    // each one a local key.
    auto const added = [&] {
        std::vector<realtime::tessaline::PlannedScene> planned(2);
        auto scenes = list.numbered(planned);
        for (auto& scene : scenes) {
            scene.page_number = 1;
        }
        return scenes;
    }();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_FALSE(added[0].key == added[1].key) << "each new scene has a number of its own";

    // With "a" at order 0, the two new scenes take orders 1 and 2, and "b" goes from 1 to 3. Only
    // saved scenes whose order changes are in the shifted list, so "a" is not.
    auto const placing = list.placing(continuing::Placement{SceneKey(Saved{"a"}), 1, std::nullopt}, added);
    ASSERT_TRUE(placing);
    ASSERT_EQ(placing->shifted.size(), 1u);
    EXPECT_EQ(placing->shifted[0], (std::pair<api::scenes::SceneId, std::uint32_t>{"b", 3})) << "the scene after the new ones moves down";
    ASSERT_EQ(placing->added.size(), 2u);
    EXPECT_EQ(placing->added[0].display_number(), "1.2");
    EXPECT_EQ(placing->added[1].display_number(), "1.3");
    EXPECT_EQ(numbers_of(list), (std::vector<std::string>{"a=1.1", "b=1.2", "c=3.1"})) << "placing changes nothing";
    EXPECT_FALSE(list.placing(continuing::Placement{SceneKey(Saved{"gone"}), 1, std::nullopt}, added));

    // The anchor was deleted while the scenes were saved: they go last on its page.
    list.place(continuing::Placement{SceneKey(Saved{"gone"}), 1, std::nullopt}, placing->added);
    EXPECT_EQ(numbers_of(list), (std::vector<std::string>{"a=1.1", "b=1.2", "local=1.3", "local=1.4", "c=3.1"}));

    // Page 2 has no scenes, so the search from page 3 goes back to page 1, whose last scene is the
    // second one placed.
    EXPECT_EQ(list.story_before(3)->display_number(), "1.4") << "the last scene of the nearest earlier page";
    EXPECT_EQ(list.story_before(1)->key, SceneKey(Saved{"c"})) << "no earlier page: the last scene of all";
    EXPECT_EQ(list.next_on_page(Saved{"b"})->display_number(), "1.3");
    // "c" still follows in the list, but it is on page 3, so the lookup stops at the page's end.
    EXPECT_EQ(list.next_on_page(Local{added[1].key.local_number().value()}), nullptr) << "a page's last scene has none after it";
    EXPECT_EQ(SceneList{}.story_before(2), nullptr);
}

// A save is tracked by scene and field together. A changed value is returned when it should be
// sent now, and nothing is returned when it has to wait behind a running save.
TEST(OutlineSaves, OnlyTheNewestValueWaitsAndAFailureStaysUntilALaterSave)
{
    editing::Saves saves;
    auto const title = editing::SceneField::Title;
    auto const description = editing::SceneField::Description;
    EXPECT_EQ(saves.field_changed("a", title, "one"), "one") << "nothing runs: sent now";
    EXPECT_EQ(saves.field_changed("a", description, "desc"), "desc") << "another field has a save of its own";
    EXPECT_FALSE(saves.field_changed("a", title, "two"));
    EXPECT_FALSE(saves.field_changed("a", title, "three"));
    EXPECT_EQ(saves.field_changed("b", title, "other"), "other");
    // The waiting value is handed back without counting as a running save: the next change,
    // "four", is returned at once instead of waiting.
    EXPECT_EQ(saves.field_saved("a", title), "three") << "only the newest waited";
    EXPECT_EQ(saves.field_changed("a", title, "four"), "four") << "nothing runs again";
    EXPECT_EQ(saves.field_saved("a", title), std::nullopt);
    EXPECT_EQ(saves.field_changed("a", title, "five"), "five");

    SceneKey const key = Saved{"a"};
    saves.failed(key, "first");
    saves.failed(key, "second");
    EXPECT_EQ(saves.failure_of(key), "second") << "one failure a scene, the last";
    EXPECT_FALSE(saves.failure_of(Saved{"b"}));
    saves.clear_failure(key);
    EXPECT_FALSE(saves.failure_of(key));

    // A blank scene can be sent only while it is known and not on its way. A failure makes it
    // sendable again, while a success ends it for good.
    EXPECT_FALSE(saves.send_blank(7)) << "no such blank scene";
    saves.add_blank(7);
    EXPECT_TRUE(saves.send_blank(7));
    EXPECT_FALSE(saves.send_blank(7)) << "already on its way";
    saves.blank_failed(7);
    EXPECT_TRUE(saves.send_blank(7)) << "a failed one is sent again";
    saves.blank_saved(7);
    EXPECT_FALSE(saves.send_blank(7));
}

}  // namespace
}  // namespace workspace::outline::scenes
