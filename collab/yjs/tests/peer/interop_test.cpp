// Interoperation with the yjs peer: updates, structures and real traces.

#include <random>

#include <gtest/gtest.h>
#include <zlib.h>

#include "collab/yjs/tests/edit_script.h"
#include "collab/yjs/tests/peer/node_peer.h"
#include "collab/yjs/update.h"
#include "testing/paths/checkout_path.h"

namespace collab::yjs::testing {
namespace {

using ordered = nlohmann::ordered_json;

// GoogleTest builds a new fixture for each test, so each test starts its own Node process and
// document names cannot carry over from one test to another.
class Interop : public ::testing::Test {
protected:
    NodePeer peer;

    void make(std::string const& name, std::uint64_t client) { peer.call({{"cmd", "new"}, {"doc", name}, {"client", client}}); }
    // The ops stay ordered JSON on the way to the peer; the plain json type would sort the
    // attribute keys, and the order of formats can change with them.
    Bytes tx(std::string const& name, ordered const& ops)
    {
        return unb64(peer.call({{"cmd", "tx"}, {"doc", name}, {"ops", ops}})["update"].get<std::string>());
    }
    // Returns the peer's own tidy-up change, if any.
    Bytes apply(std::string const& name, Bytes const& update)
    {
        return unb64(peer.call({{"cmd", "apply"}, {"doc", name}, {"update", b64(update)}})["tidy"].get<std::string>());
    }
    // Parsed again into the plain type, whose keys are sorted, so the comparison with dump()
    // ignores the order in which the peer wrote them.
    nlohmann::json their_dump(std::string const& name) { return nlohmann::json::parse(peer.call({{"cmd", "dump"}, {"doc", name}}).dump()); }
};

// Our updates applied by yjs give the same document, and the reverse.
TEST_F(Interop, UpdatesReadBothWays)
{
    // Positions count UTF-16 units, as JavaScript does: "Hello " fills units 0 to 5 and the emoji
    // units 6 and 7, so the format at 6 with length 2 makes just the emoji bold.
    ordered const script = ordered::parse(R"([
        [["element", [], 0, "paragraph"], ["attr", [0], "level", 2], ["xtext", [0], 0],
         ["insert", [0, 0], 0, "Hello 😀 world", {}], ["format", [0, 0], 6, 2, {"bold": {}}]],
        [["element", [], 1, "heading"], ["xtext", [1], 0], ["insert", [1, 0], 0, "Title", {"link": {"href": "x"}}],
         ["delete", [0, 0], 0, 6], ["tinsert", 0, "plain", null]]
    ])");
    Doc ours(7);
    make("theirs", 8);
    for (auto const& ops : script) {
        Bytes const update = run_ops(ours, ops);
        apply("theirs", update);
    }
    EXPECT_EQ(dump(ours), their_dump("theirs"));

    make("source", 9);
    Doc copy(10);
    for (auto const& ops : script) {
        ASSERT_TRUE(copy.apply_update(tx("source", ops)));
    }
    EXPECT_EQ(dump(copy), their_dump("source"));
}

// With the same client id, the same edits encode to the same bytes, transaction by transaction and
// for the whole state.
TEST_F(Interop, SameEditsGiveSameBytes)
{
    make("mirror", 1);
    // The client id is written into every struct, so both documents must use 1 for their bytes to
    // be comparable.
    Doc ours(1);
    for (int round = 0; round < 60; ++round) {
        // The peer makes the edits on its own document and returns them with its update; replaying
        // those ops here must give that same update. The seed makes a failing round repeatable,
        // and the count cycles from 1 to 4 edits.
        auto answer = peer.call({{"cmd", "random"}, {"doc", "mirror"}, {"seed", round + 1}, {"count", 1 + round % 4}});
        Bytes const theirs = unb64(answer["update"].get<std::string>());
        Bytes const mine = run_ops(ours, answer["ops"]);
        ASSERT_EQ(b64(mine), b64(theirs)) << "round " << round << ": " << answer["ops"].dump();
    }
    auto state = peer.call({{"cmd", "state"}, {"doc", "mirror"}});
    EXPECT_EQ(b64(ours.encode_state_as_update()), state["update"].get<std::string>());
    EXPECT_EQ(b64(encode_state_vector(ours.state_vector())), state["sv"].get<std::string>());
    EXPECT_EQ(b64(encode_snapshot(ours.snapshot())), state["snapshot"].get<std::string>());
    EXPECT_EQ(dump(ours), their_dump("mirror"));
}

// State vectors, delete sets and snapshots that each side writes, the other reads.
TEST_F(Interop, StructuresReadBothWays)
{
    Doc ours(3);
    Text t = text(ours, "t");
    ours.transact([&](Transaction& tx) { t.insert(tx, 0, "abcdef"); });
    ours.transact([&](Transaction& tx) { t.remove(tx, 1, 2); });
    auto read = peer.call({{"cmd", "read"}, {"sv", b64(encode_state_vector(ours.state_vector()))},
                           {"snapshot", b64(encode_snapshot(ours.snapshot()))}});
    // Six inserted units take clocks 0 to 5, so the next clock is 6. Removing two units at index 1
    // deletes clocks 1 and 2, written as start 1 and length 2, and uses up no clock of its own.
    EXPECT_EQ(read["sv"].dump(), R"({"3":6})");
    EXPECT_EQ(read["snapshot"].dump(), R"({"sv":{"3":6},"ds":{"3":[[1,2]]}})");

    make("other", 4);
    tx("other", ordered::parse(R"([["tinsert", 0, "xyz", null]])"));
    tx("other", ordered::parse(R"([["tdelete", 0, 1]])"));
    auto state = peer.call({{"cmd", "state"}, {"doc", "other"}});
    auto snapshot = decode_snapshot(unb64(state["snapshot"].get<std::string>()));
    ASSERT_TRUE(snapshot);
    // The same in the other direction: "xyz" takes clocks 0 to 2, giving state 3, and the deletion
    // covers one unit from clock 0.
    EXPECT_EQ(snapshot->state, (StateVector{{4, 3}}));
    EXPECT_EQ(snapshot->deleted.clients().at(4), (std::vector<DeleteSet::Range>{{0, 1}}));
    auto sv = decode_state_vector(unb64(state["sv"].get<std::string>()));
    ASSERT_TRUE(sv);
    EXPECT_EQ(*sv, (StateVector{{4, 3}}));

    // What each side lacks, asked with the other's state vector.
    auto diff = peer.call({{"cmd", "state"}, {"doc", "other"}, {"sv", b64(encode_state_vector(ours.state_vector()))}});
    // Before this exchange neither side knows the other's client, so each answer carries
    // everything the sender has. The vector in sv was read earlier but still holds, because
    // "other" has not changed since.
    ASSERT_TRUE(ours.apply_update(unb64(diff["update"].get<std::string>())));
    apply("other", ours.encode_state_as_update(*sv));
    EXPECT_EQ(dump(ours), their_dump("other"));
}

// Both sides edit at random at the same time; updates arrive late and out of order; each side's
// tidy-up changes travel like any other. In the end every document is the same, and our document
// wrote the same bytes as yjs did for the same edits and the same arrivals.
TEST_F(Interop, ConcurrentEditsConverge)
{
    for (int run = 0; run < 12; ++run) {
        // One peer process serves all runs, so the run number keeps their documents apart.
        std::string const mirror = "mirror" + std::to_string(run);
        std::string const other = "other" + std::to_string(run);
        make(mirror, 1);
        make(other, 2);
        Doc ours(1);
        // Seeded by the run, so the delivery order repeats when a failure is run again.
        std::mt19937 random(static_cast<unsigned>(run));
        std::vector<Bytes> to_ours;  // also delivered to the mirror, in the same order
        std::vector<Bytes> to_other;
        // Each arrival goes to our document and to the mirror in the same step, which keeps their
        // histories equal. Both must produce the same tidy-up bytes, so queueing ours alone for
        // the other writer is enough.
        auto take_ours = [&](Bytes const& update) {
            auto tidy = ours.apply_update(update);
            ASSERT_TRUE(tidy);
            ASSERT_EQ(b64(*tidy), b64(apply(mirror, update)));
            if (!tidy->empty()) {
                to_other.push_back(*tidy);
            }
        };
        auto take_other = [&](Bytes const& update) {
            Bytes tidy = apply(other, update);
            if (!tidy.empty()) {
                to_ours.push_back(tidy);
            }
        };
        auto deliver_some = [&](std::vector<Bytes>& queue, auto&& take) {
            // Goes on about two times in three, so one call may deliver nothing, a few updates or
            // the whole queue. Picking from anywhere in the queue is what puts updates ahead of
            // those they build on.
            while (!queue.empty() && random() % 3 != 0) {
                std::size_t const pick = random() % queue.size();
                Bytes update = std::move(queue[pick]);
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(pick));
                take(update);
            }
        };
        for (int round = 0; round < 60; ++round) {
            // Within a run the mirror's seeds end in 1 to 60 and the other writer's in 500 to 559,
            // so the two never share a random sequence.
            auto answer = peer.call({{"cmd", "random"}, {"doc", mirror}, {"seed", run * 1000 + round + 1}, {"count", 1 + round % 3}, {"whole", true}});
            Bytes const mine = run_ops(ours, answer["ops"]);
            ASSERT_EQ(b64(mine), answer["update"].get<std::string>()) << answer["ops"].dump();
            // The mirror already holds these edits, having made them itself, so only the other
            // writer needs them. An empty update means nothing changed.
            if (!mine.empty()) {
                to_other.push_back(mine);
            }
            auto theirs = peer.call({{"cmd", "random"}, {"doc", other}, {"seed", run * 1000 + round + 500}, {"count", 1 + round % 2}, {"whole", true}});
            if (!theirs["update"].get<std::string>().empty()) {
                to_ours.push_back(unb64(theirs["update"].get<std::string>()));
            }
            deliver_some(to_ours, take_ours);
            deliver_some(to_other, take_other);
        }
        // One pass is not enough: a call may stop before delivering anything, and a delivery to
        // one side can queue a tidy-up change for the other.
        while (!to_ours.empty() || !to_other.empty()) {
            deliver_some(to_ours, take_ours);
            deliver_some(to_other, take_other);
        }
        EXPECT_EQ(dump(ours), their_dump(mirror)) << "run " << run;
        EXPECT_EQ(dump(ours), their_dump(other)) << "run " << run;
        // With every update delivered, no struct may still be waiting for one it builds on.
        EXPECT_FALSE(ours.pending_structs().has_value());
    }
}

// A real editing trace (137,154 transactions of someone writing a blog post) replayed on both
// sides ends in byte-identical documents.
TEST_F(Interop, RealTraceGivesTheSameDocument)
{
    auto answer = peer.call({{"cmd", "trace"}, {"doc", "trace"}, {"client", 1}, {"path", test_paths::checkout_path(COLLAB_TRACE).string()}});
    gzFile file = gzopen(test_paths::checkout_path(COLLAB_TRACE).c_str(), "rb");
    ASSERT_TRUE(file);
    std::string json;
    char buffer[1 << 16];
    int read = 0;
    // gzread returns the number of unpacked bytes, 0 at the end and a negative number on an error;
    // either of the last two ends the loop.
    while ((read = gzread(file, buffer, sizeof buffer)) > 0) {
        json.append(buffer, static_cast<std::size_t>(read));
    }
    gzclose(file);
    auto const trace = nlohmann::json::parse(json);
    Doc ours(1);
    Text t = text(ours, "t");
    for (auto const& txn : trace["txns"]) {
        // One transaction for each recorded one, since structs are joined at commit and different
        // boundaries could change the final bytes.
        ours.transact([&](Transaction& transaction) {
            for (auto const& patch : txn["patches"]) {
                // A patch holds a position, a count to delete and a text to insert. The removal
                // must come first: for 5, 2, "ab", inserting first would make the removal take the
                // new "ab" instead of the old text.
                if (auto const deleted = patch[1].get<std::uint64_t>()) {
                    t.remove(transaction, patch[0].get<std::uint64_t>(), deleted);
                }
                if (auto const inserted = patch[2].get<std::string>(); !inserted.empty()) {
                    t.insert(transaction, patch[0].get<std::uint64_t>(), inserted);
                }
            }
        });
    }
    // The recorded text checks the replay on its own; the bytes then check that the structs behind
    // it match those of yjs.
    EXPECT_EQ(t.to_string(), trace["endContent"].get<std::string>());
    EXPECT_EQ(b64(ours.encode_state_as_update()), answer["state"].get<std::string>());
}

}  // namespace
}  // namespace collab::yjs::testing
