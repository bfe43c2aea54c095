/*
 * Checks the document code against recorded yjs results, with no Node process at run time. One
 * test replays each case's edits and compares the encoded bytes, the next decodes recorded bytes
 * and compares the resulting documents, and the last feeds in updates whose order leaves
 * dependencies open for a while. All three read one shared parsed fixture file and build their own
 * documents from it.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "collab/yjs/tests/edit_script.h"
#include "collab/yjs/update.h"
#include "testing/paths/checkout_path.h"

// The same edits as yjs 13.6 made them (fixtures written by testing/collab/make-fixtures.mjs).
namespace collab::yjs::testing {
namespace {

nlohmann::ordered_json const& fixtures()
{
    // Parsed once, on the first call, and then shared. The ordered type keeps attribute keys as
    // the file lists them, and the bytes of replayed edits can depend on that order.
    static nlohmann::ordered_json const json = [] {
        std::ifstream file(test_paths::checkout_path(COLLAB_FIXTURES) / "yjs-13.6.json");
        return nlohmann::ordered_json::parse(file);
    }();
    return json;
}

// Goes through text to get objects with sorted keys, so that comparing with dump() does not hang
// on key order.
nlohmann::json plain(nlohmann::ordered_json const& json) { return nlohmann::json::parse(json.dump()); }

TEST(YjsFixtures, OurEditsEncodeToTheSameBytes)
{
    for (auto const& c : fixtures()["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        Doc doc(c["client"].get<std::uint64_t>());
        for (std::size_t i = 0; i < c["transactions"].size(); ++i) {
            EXPECT_EQ(b64(run_ops(doc, c["transactions"][i])), c["updates"][i].get<std::string>()) << "transaction " << i;
        }
        EXPECT_EQ(b64(doc.encode_state_as_update()), c["state"].get<std::string>());
        EXPECT_EQ(b64(encode_state_vector(doc.state_vector())), c["state_vector"].get<std::string>());
        EXPECT_EQ(b64(encode_snapshot(doc.snapshot())), c["snapshot"].get<std::string>());
        EXPECT_EQ(dump(doc), plain(c["dump"]));
    }
}

TEST(YjsFixtures, TheirUpdatesReadIntoTheSameDocument)
{
    for (auto const& c : fixtures()["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        Doc one_by_one(1);
        for (auto const& update : c["updates"]) {
            ASSERT_TRUE(one_by_one.apply_update(unb64(update.get<std::string>())));
        }
        EXPECT_EQ(dump(one_by_one), plain(c["dump"]));
        Doc whole(2);
        ASSERT_TRUE(whole.apply_update(unb64(c["state"].get<std::string>())));
        EXPECT_EQ(dump(whole), plain(c["dump"]));
        // A document that has only read the state must write it back byte for byte.
        EXPECT_EQ(b64(whole.encode_state_as_update()), c["state"].get<std::string>());
        auto snapshot = decode_snapshot(unb64(c["snapshot"].get<std::string>()));
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(*snapshot, whole.snapshot());
    }
}

// Updates that arrive before the ones they build on wait as pending, are sent on with the state,
// and are applied once their dependencies arrive.
TEST(YjsFixtures, OutOfOrderUpdatesWaitAndThenApply)
{
    auto const& pending = fixtures()["pending"];
    Doc doc(3);
    Doc relay(4);
    bool relayed = false;
    for (auto const& update : pending["updates"]) {
        ASSERT_TRUE(doc.apply_update(unb64(update.get<std::string>())));
        if (!relayed && doc.pending_structs()) {
            // A peer that syncs now gets the pending structs along and can finish on its own.
            ASSERT_TRUE(relay.apply_update(doc.encode_state_as_update()));
            relayed = true;
        }
    }
    // Without this check the test could pass on updates that arrive in order and never leave
    // anything pending.
    EXPECT_TRUE(relayed);
    EXPECT_FALSE(doc.pending_structs());
    EXPECT_FALSE(doc.pending_deletes());
    EXPECT_EQ(dump(doc), plain(pending["dump"]));
    ASSERT_TRUE(relay.apply_update(doc.encode_state_as_update(relay.state_vector())));
    EXPECT_EQ(dump(relay), plain(pending["dump"]));
}

}  // namespace
}  // namespace collab::yjs::testing
