// The proposals of an answer: each record read strictly alone and leniently in its metadata list,
// the usable test, the proof of an accepted edit, and the resolution events.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "api/chat_meta.h"
#include "api/proposals.h"
#include "api/tests/merged_object.h"
#include "util/json.h"

namespace {

using namespace api::proposals;
using api::testing_support::merged;
using api::testing_support::replaced;

// The record read alone, as a realtime event reads it: a repeated key fails it.
template <typename T>
std::optional<T> alone(std::string const& text)
{
    auto const document = util::json::parse(text).value();
    auto read = api::json::read_buffered<T>(document.root());
    // The error text is dropped, since the tables only ask whether a record reads.
    return read ? std::optional<T>(std::move(*read)) : std::nullopt;
}

// The metadata itself has to read, whatever its entries hold: `value()` is taken without a check,
// so a test fails here if one bad entry spoils the whole.
api::chat_meta::MessageMeta meta_of(std::string const& text)
{
    auto const document = util::json::parse(text).value();
    return api::chat_meta::MessageMeta::read(document.root()).value();
}

// A proposal's state in both ways it comes: unreadable, readable but unusable, usable.
enum class Seen { unreadable, unusable, usable };

template <typename T>
Seen seen(std::string const& text)
{
    // Reading comes first, because the usable test needs a finished record. `T` selects both the
    // reader and the `is_usable` overload, so one helper serves all three kinds of proposal.
    auto read = alone<T>(text);
    if (!read) {
        return Seen::unreadable;
    }
    return is_usable(*read) ? Seen::usable : Seen::unusable;
}

// Gives a complete, usable edit with `members` laid over it. `members` starts with a comma, and a
// key it shares with the base replaces the base's value: `,"page_number":0` changes the 3 to 0. A
// key that really occurs twice therefore has to be made with `replaced`. The target has its own
// parameter, so a case can swap the whole value.
std::string edit(std::string_view members, std::string_view target = R"({"kind":"selection"})")
{
    // Doubled braces are literal ones to fmt; the single pair takes the target.
    return merged(fmt::format(R"({{"proposal_id":"p1","change_kind":"rewrite","page_id":"pg1","page_number":3,"target":{},)"
                              R"("proposed_text":"New.","requires_confirmation":true}})",
                              target),
                  members);
}

// A value of the wrong type or out of its range makes the record unreadable, while one that reads
// but breaks a rule of use is only unusable. A missing `requires_confirmation` counts as not set
// and gives unusable, but null is unreadable. The proposed text must hold more than white space,
// and a no-break space counts as white space. A page number of 0 reads but cannot be used.
TEST(EditorProposals, ReadAndUsable)
{
    struct Case {
        std::string text;
        Seen expected;
    };
    // Page numbers have 32 bits: 4294967295 reads and 4294967296 does not; `base_revision` has the
    // same edge at 64 bits. A range needs both ends in order, so 7 to 7 is usable and 10 to 4 is
    // not. The array form has 11 places, of which only the last, the confirmation, may be missing:
    // ten elements are unusable, nine or twelve unreadable. A bad `placement` is tolerated, a bad
    // `change_kind` is not.
    Case const cases[] = {
        {edit(""), Seen::usable},
        {R"({"proposal_id":"p1","change_kind":"rewrite","page_id":"pg1","page_number":3,"target":{"kind":"selection"},"proposed_text":"New."})", Seen::unusable},
        {edit(R"(,"requires_confirmation":false)"), Seen::unusable},
        {edit(R"(,"requires_confirmation":null)"), Seen::unreadable},
        {edit(R"(,"page_number":0)"), Seen::unusable},
        {edit(R"(,"page_number":-1)"), Seen::unreadable},
        {edit(R"(,"page_number":2.5)"), Seen::unreadable},
        {edit(R"(,"page_number":3.0)"), Seen::unreadable},
        {edit(R"(,"page_number":4294967296)"), Seen::unreadable},
        {edit(R"(,"page_number":4294967295)"), Seen::usable},
        {edit(R"(,"proposed_text":" \n\u00a0")"), Seen::unusable},
        {edit(R"(,"page_id":"")"), Seen::unusable},
        {edit(R"(,"proposal_id":" ")"), Seen::usable},
        {edit("", R"({"kind":"range","from_position":10,"to_position":4})"), Seen::unusable},
        {edit("", R"({"kind":"range","from_position":10})"), Seen::unusable},
        {edit("", R"({"kind":"range","from_position":7,"to_position":7})"), Seen::usable},
        {edit("", R"({"kind":"paragraph"})"), Seen::usable},
        {edit("", R"({"kind":"Range"})"), Seen::unreadable},
        {edit("", R"({"from_position":1})"), Seen::unreadable},
        {edit("", "null"), Seen::unreadable},
        {edit("", "[]"), Seen::unreadable},
        {edit("", R"(["range",3,9])"), Seen::usable},
        {edit("", R"(["range",3,9,"q",1])"), Seen::unreadable},
        {edit("", R"({"kind":"selection","x":[1]})"), Seen::usable},
        {edit(R"(,"change_kind":"replace")"), Seen::unreadable},
        {edit(R"(,"change_kind":{"insert":null})"), Seen::usable},
        {edit(R"(,"change_kind":{"insert":1})"), Seen::unreadable},
        {edit(R"(,"change_kind":{"insert":null,"rewrite":null})"), Seen::unreadable},
        {edit(R"(,"change_kind":{})"), Seen::unreadable},
        {edit(R"(,"placement":"middle")"), Seen::usable},
        {edit(R"(,"placement":3)"), Seen::usable},
        {edit(R"(,"placement":{"before":1})"), Seen::usable},
        {edit(R"(,"placement":{})"), Seen::usable},
        {edit(R"(,"base_revision":-1)"), Seen::unreadable},
        {edit(R"(,"base_revision":18446744073709551615)"), Seen::usable},
        {edit(R"(,"base_revision":18446744073709551616)"), Seen::unreadable},
        {edit(R"(,"unknown":{"a":null})"), Seen::usable},
        // Alone (as an event brings it) a repeated key fails the record.
        {replaced(edit(""), R"("proposed_text":"New.")", R"("proposed_text":"New.","proposed_text":"Again.")"), Seen::unreadable},
        {R"(["p1",null,null,"rewrite","pg1",3,["selection"],null,null,"New.",true])", Seen::usable},
        {R"(["p1",null,null,"rewrite","pg1",3,["selection"],null,null,"New."])", Seen::unusable},
        {R"(["p1",null,null,"rewrite","pg1",3,["selection"],null,null])", Seen::unreadable},
        {R"(["p1",null,null,"rewrite","pg1",3,["selection"],null,null,"New.",true,1])", Seen::unreadable},
        {"\"p1\"", Seen::unreadable},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(seen<EditorProposal>(c.text), c.expected) << c.text;
    }
    // With none of the optional keys sent, each of these fields must be none and not an empty text
    // or a zero.
    auto const bare = alone<EditorProposal>(edit("")).value();
    EXPECT_EQ(bare.payload_hash, std::nullopt);
    EXPECT_EQ(bare.base_revision, std::nullopt);
    EXPECT_EQ(bare.placement, std::nullopt);
    EXPECT_EQ(bare.original_text, std::nullopt);
    EXPECT_EQ(bare.target.from_position, std::nullopt);
    EXPECT_EQ(bare.proof(), std::nullopt);
    // An enum value may also come as an object with the name as its single key and null as its
    // value. The table cannot show that this yields a placement, since it accepts unknown ones
    // too, so the value is checked here.
    EXPECT_EQ(alone<EditorProposal>(edit(R"(,"placement":{"after":null})"))->placement, Placement::after);
    EXPECT_EQ(alone<EditorProposal>(edit(R"(,"change_kind":{"insert":null})"))->change_kind, ChangeKind::insert);
    auto const ranged = alone<EditorProposal>(edit("", R"(["range",3,9])")).value();
    // A target has four places in array form. The last one, missing here, becomes none.
    EXPECT_EQ(ranged.target, (ProposalTarget{TargetKind::range, 3, 9, std::nullopt}));
}

TEST(EditorProposals, TheProofOfAnAcceptedEdit)
{
    struct Case {
        std::string members;
        std::optional<api::pages::ProposalProof> proof;
    };
    // A proof needs a revision above 0 and a hash that is not blank; without either there is none.
    // The blank test does not trim what is kept: " h1 " stays as it came. The id goes into the key
    // unescaped, so "a:b" gives "proposal:a:b:accept".
    Case const cases[] = {
        {R"(,"base_revision":0,"payload_hash":"h")", std::nullopt},
        {R"(,"payload_hash":"h")", std::nullopt},
        {R"(,"base_revision":12,"payload_hash":" \t")", std::nullopt},
        {R"(,"base_revision":12)", std::nullopt},
        {R"(,"base_revision":12,"payload_hash":" h1 ")", api::pages::ProposalProof{"p1", " h1 ", 12, "proposal:p1:accept"}},
        {R"(,"proposal_id":"a:b","base_revision":18446744073709551615,"payload_hash":"h")",
         api::pages::ProposalProof{"a:b", "h", 18446744073709551615u, "proposal:a:b:accept"}},
    };
    for (auto const& c : cases) {
        auto const proof = alone<EditorProposal>(edit(c.members)).value().proof();
        // Stops the test when only one side has a proof, so the comparisons below can read both.
        ASSERT_EQ(proof.has_value(), c.proof.has_value()) << c.members;
        if (proof) {
            EXPECT_EQ(proof->proposal_id, c.proof->proposal_id);
            EXPECT_EQ(proof->payload_hash, c.proof->payload_hash);
            EXPECT_EQ(proof->base_revision, c.proof->base_revision);
            EXPECT_EQ(proof->idempotency_key, c.proof->idempotency_key);
        }
    }
    EXPECT_EQ(idempotency_key("abc", "accept"), "proposal:abc:accept");
    // The action is the last part of the key, so accepting and dismissing one proposal give
    // different keys.
    EXPECT_EQ(idempotency_key("p-1", "dismiss"), "proposal:p-1:dismiss");
}

TEST(ProposalLists, KeepTheEntriesThatReadAndAreUsableInOrder)
{
    // Values that are not lists. Each leaves the three lists empty and does not fail the metadata
    // around them.
    for (std::string const value : {"null", "\"x\"", "3", "{}"}) {
        auto const read = meta_of(R"({"proposals":)" + value + R"(,"replace_proposals":)" + value + R"(,"card_proposals":)" + value + "}");
        EXPECT_TRUE(read.proposals.empty() && read.replace_proposals.empty() && read.card_proposals.empty()) << value;
    }
    // Five entries go in and three stay: "b" has no `proposed_text` and does not read, and the
    // last one reads but does not ask for confirmation. Neither takes its neighbours with it.
    auto const three = meta_of(R"({"proposals":[)" + edit(R"(,"proposal_id":"a")") +
                            R"(,{"proposal_id":"b","change_kind":"rewrite","page_id":"pg1","page_number":3,"target":{"kind":"selection"}},)" +
                            edit(R"(,"proposal_id":"c")") + "," + edit(R"(,"proposal_id":"c")") + "," +
                            edit(R"(,"requires_confirmation":false)") + "]}");
    ASSERT_EQ(three.proposals.size(), 3u);
    EXPECT_EQ(three.proposals[0].proposal_id, "a");
    EXPECT_EQ(three.proposals[1].proposal_id, "c");
    EXPECT_EQ(three.proposals[2].proposal_id, "c") << "entries of one id both stay";
    // In metadata a repeated key counts once, with its last value.
    auto const repeated =
        meta_of(R"({"proposals":[)" + replaced(edit(""), R"("proposed_text":"New.")", R"("proposed_text":"New.","proposed_text":"Second.")") + "]}");
    ASSERT_EQ(repeated.proposals.size(), 1u);
    // The same doubled key that fails the record when it is read alone is accepted here, so the
    // two ways of reading must stay apart.
    EXPECT_EQ(repeated.proposals[0].proposed_text, "Second.");
}

// The smallest usable replacement: `replace` and `occurrences` are left out, and cases add them
// when they matter.
std::string replacement(std::string_view members)
{
    return merged(R"({"proposal_id":"r1","find":"Vell","total_occurrences":3,"pages_affected":2,"requires_confirmation":true})",
                  members);
}

// Both counts must be at least 1, and `proposal_id` and `find` must not be empty. A single space
// is enough for `find`, since only emptiness is tested there, unlike the proposed text of an edit.
// `replace` and `occurrences` may be missing, but null in their place makes the record unreadable.
TEST(ReplaceProposals, ReadAndUsable)
{
    struct Case {
        std::string text;
        Seen expected;
    };
    // The array form has seven places. Five are enough to read, but the confirmation is then unset
    // and the record unusable; four are too few and eight too many. An occurrence needs its page
    // number, which may be 0, and can go without the excerpt: [7] reads, [] does not. One bad
    // occurrence fails the whole proposal.
    Case const cases[] = {
        {replacement(""), Seen::usable},
        {R"({"proposal_id":"r1","find":"Vell","total_occurrences":3,"pages_affected":2})", Seen::unusable},
        {replacement(R"(,"requires_confirmation":null)"), Seen::unreadable},
        {replacement(R"(,"total_occurrences":0)"), Seen::unusable},
        {replacement(R"(,"pages_affected":0)"), Seen::unusable},
        {replacement(R"(,"find":" ")"), Seen::usable},
        {replacement(R"(,"find":"")"), Seen::unusable},
        {replacement(R"(,"proposal_id":"")"), Seen::unusable},
        {replacement(R"(,"replace":null)"), Seen::unreadable},
        {replacement(R"(,"occurrences":null)"), Seen::unreadable},
        {replacement(R"(,"occurrences":[{"page_number":1}])"), Seen::usable},
        {replacement(R"(,"occurrences":[{"excerpt":"x"}])"), Seen::unreadable},
        {replacement(R"(,"occurrences":[{"page_number":1,"excerpt":null}])"), Seen::unreadable},
        {replacement(R"(,"occurrences":[[7,"near Vell"],[7],[0,""]])"), Seen::usable},
        {replacement(R"(,"occurrences":[[]])"), Seen::unreadable},
        {replacement(R"(,"occurrences":[[7,"a","b"]])"), Seen::unreadable},
        {replacement(R"(,"total_occurrences":-1)"), Seen::unreadable},
        {replacement(R"(,"total_occurrences":2.5)"), Seen::unreadable},
        {replacement(R"(,"total_occurrences":3.0)"), Seen::unreadable},
        {replacement(R"(,"total_occurrences":4294967296)"), Seen::unreadable},
        {replacement(R"(,"total_occurrences":4294967295)"), Seen::usable},
        {replacement(R"(,"occurrences":[{"page_number":-1}])"), Seen::unreadable},
        {replaced(replacement(""), R"("find":"Vell")", R"("find":"Vell","find":"again")"), Seen::unreadable},
        {replacement(R"(,"x":{"y":1},"occurrences":[{"page_number":1,"x":null}])"), Seen::usable},
        {R"(["r1","Vell","",3,2])", Seen::unusable},
        {R"(["r1","Vell","",3,2,[],true])", Seen::usable},
        {R"(["r1","Vell","",3])", Seen::unreadable},
        {R"(["r1","Vell","",3,2,[],true,1])", Seen::unreadable},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(seen<ReplaceProposal>(c.text), c.expected) << c.text;
    }
    auto const bare = alone<ReplaceProposal>(replacement("")).value();
    // A missing replacement text reads as empty, so the proposal deletes what it finds.
    EXPECT_EQ(bare.replace, "");
    EXPECT_TRUE(bare.occurrences.empty());
    auto const listed = alone<ReplaceProposal>(replacement(R"(,"occurrences":[[7,"near Vell"],[7]])")).value();
    // The second occurrence has no excerpt and gets an empty one.
    EXPECT_EQ(listed.occurrences, (std::vector<Occurrence>{{7, "near Vell"}, {7, ""}}));
    // The middle entry holds a null `replace` and is dropped, so "c" moves up to index 1.
    auto const kept = meta_of(R"({"replace_proposals":[)" + replacement(R"(,"proposal_id":"a")") + "," +
                           replacement(R"(,"replace":null)") + "," + replacement(R"(,"proposal_id":"c")") + "]}");
    ASSERT_EQ(kept.replace_proposals.size(), 2u);
    EXPECT_EQ(kept.replace_proposals[1].proposal_id, "c");
    // The table above finds this doubled `find` unreadable on its own; inside metadata the last
    // value counts.
    EXPECT_EQ(meta_of(R"({"replace_proposals":[)" + replaced(replacement(""), R"("find":"Vell")", R"("find":"Vell","find":"Second")") + "]}")
                  .replace_proposals.at(0)
                  .find,
              "Second");
}

// The base creates a card from a body and has no facts. Cases that try facts therefore also have
// to blank the body or set it to null.
std::string card(std::string_view members)
{
    return merged(R"({"proposal_id":"k1","action":"create","card_kind":"character","title":"Mara","body":"A pilot.","requires_confirmation":true})",
                  members);
}

// A usable card has either a body or facts: neither is unusable, and so are both together. A blank
// or null body counts as none. An update needs a `card_id`, and here even an empty one will do,
// while a creation may carry one without harm. The title must hold more than white space, so two
// no-break spaces are not enough.
TEST(CardProposals, ReadAndUsable)
{
    struct Case {
        std::string text;
        Seen expected;
    };
    // A single fact with all its keys and no brackets, so that a case can place it in a list.
    std::string const fact = R"({"fact":"She sails.","evidence_quote":"Mara sailed.","page_number":2})";
    // An unknown `card_kind` or `action` makes the card unreadable, not merely unusable. Within a
    // fact only the `fact` key is required, and it may be empty; a negative or fractional page
    // number there fails the whole card.
    Case const cases[] = {
        {card(""), Seen::usable},
        {card(R"(,"body":"   ")"), Seen::unusable},
        {card(R"(,"body":"   ","facts":[)" + fact + "]"), Seen::usable},
        {card(R"(,"facts":[)" + fact + "]"), Seen::unusable},
        {card(R"(,"body":null)"), Seen::unusable},
        {card(R"(,"body":null,"facts":[)" + fact + "]"), Seen::usable},
        {R"({"proposal_id":"k1","action":"create","card_kind":"character","title":"Mara","body":"A pilot."})", Seen::unusable},
        {card(R"(,"requires_confirmation":false)"), Seen::unusable},
        {card(R"(,"requires_confirmation":null)"), Seen::unreadable},
        {card(R"(,"action":"update")"), Seen::unusable},
        {card(R"(,"action":"update","card_id":null)"), Seen::unusable},
        {card(R"(,"action":"update","card_id":"")"), Seen::usable},
        {card(R"(,"card_id":"c1")"), Seen::usable},
        {card(R"(,"proposal_id":"")"), Seen::unusable},
        {card(R"(,"proposal_id":" ")"), Seen::usable},
        {card(R"(,"title":"\u00a0\u00a0")"), Seen::unusable},
        {card(R"(,"card_kind":"creature")"), Seen::unreadable},
        {card(R"(,"card_kind":{"lore":null})"), Seen::usable},
        {card(R"(,"action":"delete")"), Seen::unreadable},
        {card(R"(,"facts":null)"), Seen::unreadable},
        {card(R"(,"body":null,"facts":[{"fact":"f"}])"), Seen::usable},
        {card(R"(,"body":null,"facts":[{"fact":"f","page_number":-1}])"), Seen::unreadable},
        {card(R"(,"body":null,"facts":[{"fact":"f","page_number":2.5}])"), Seen::unreadable},
        {card(R"(,"body":null,"facts":[{"evidence_quote":"q"}])"), Seen::unreadable},
        {card(R"(,"x":1,"body":null,"facts":[{"fact":"","x":2}])"), Seen::usable},
        {replaced(card(""), R"("title":"Mara")", R"("title":"Mara","title":"Again")"), Seen::unreadable},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(seen<CardProposal>(c.text), c.expected) << c.text;
    }
    auto const facts = alone<CardProposal>(card(R"(,"body":null,"facts":[{"fact":"f"}])")).value();
    // The missing quote becomes an empty text and the missing page number 0.
    EXPECT_EQ(facts.facts, (std::vector<CardFact>{{"f", "", 0}}));
    // The unknown kind in the middle costs only its own entry; the cards around it keep their
    // order.
    auto const kept = meta_of(R"({"card_proposals":[)" + card(R"(,"proposal_id":"a")") + "," + card(R"(,"card_kind":"creature")") +
                           "," + card(R"(,"proposal_id":"c")") + "]}");
    ASSERT_EQ(kept.card_proposals.size(), 2u);
    EXPECT_EQ(kept.card_proposals[0].proposal_id, "a");
    EXPECT_EQ(kept.card_proposals[1].proposal_id, "c");
}

TEST(ResolutionEvents, ReadLenientlyFromTheClientEvent)
{
    struct Case {
        std::string value;
        // None means that the event was dropped while the metadata still read.
        std::optional<ResolutionEvent> expected;
    };
    using enum ResolvedKind;
    using enum Resolution;
    // The type is fixed because a text with any other type gives no event, so there is nothing
    // else to expect.
    auto const event = [](std::optional<std::string> id, ResolvedKind kind, Resolution status) {
        return ResolutionEvent{ResolutionEventType::proposal_resolution, std::move(id), kind, status};
    };
    // Names must match exactly, so "Accepted" is not "accepted". An empty `proposal_id` stays an
    // empty text, a missing one is none, and a number drops the event. The array form has four
    // places, and the id needs null when there is none: with three elements the kind would slide
    // into its place.
    Case const cases[] = {
        {R"({"type":"proposal_resolution","proposal_kind":"project_replace","status":"accepted"})", event(std::nullopt, project_replace, accepted)},
        {R"({"type":"proposal_resolution","proposal_id":"p1","proposal_kind":"canvas_card","status":"dismissed"})", event("p1", canvas_card, dismissed)},
        {R"({"type":"proposal_resolution","proposal_id":"","proposal_kind":"editor_change","status":"accepted","x":1})", event("", editor_change, accepted)},
        {R"({"type":"proposal_resolution","proposal_kind":"project_replace","status":"Accepted"})", std::nullopt},
        {R"({"type":"proposal_resolution","proposal_kind":"scene","status":"accepted"})", std::nullopt},
        {R"({"type":"resolution","proposal_kind":"project_replace","status":"accepted"})", std::nullopt},
        {R"({"type":"proposal_resolution","proposal_id":4,"proposal_kind":"project_replace","status":"accepted"})", std::nullopt},
        {R"({"type":"proposal_resolution","proposal_kind":"project_replace"})", std::nullopt},
        {"null", std::nullopt},
        {"\"proposal_resolution\"", std::nullopt},
        {R"(["proposal_resolution","project_replace","accepted"])", std::nullopt},
        {R"(["proposal_resolution",null,"project_replace","accepted"])", event(std::nullopt, project_replace, accepted)},
        {R"(["proposal_resolution","p1","project_replace","accepted",1])", std::nullopt},
        {R"({"type":"proposal_resolution","proposal_id":"p1","proposal_kind":"editor_change","status":{"dismissed":null}})", event("p1", editor_change, dismissed)},
        {R"({"type":"proposal_resolution","proposal_id":"p1","proposal_kind":"editor_change","status":{"dismissed":true}})", std::nullopt},
    };
    for (auto const& c : cases) {
        // `ai_operation_id` stands after the event, so finding it intact shows that a bad event
        // does not stop the reading of the keys behind it.
        auto const read = meta_of(R"({"client_event":)" + c.value + R"(,"ai_operation_id":"op"})");
        EXPECT_EQ(read.client_event, c.expected) << c.value;
        EXPECT_EQ(read.ai_operation_id, "op") << c.value;
    }
}

TEST(ReplaceAccepted, ReadFromTheReplyText)
{
    struct Case {
        std::string_view reply;
        bool reads;
    };
    // No key is required, so {} and [] both read. Null is accepted for the page content but not
    // for the list of ids. A known key given twice fails, an unknown one such as `other` does not,
    // and nothing may follow the first value.
    Case const cases[] = {
        {"{}", true},
        {"[]", true},
        {R"({"applied_page_ids":null})", false},
        {R"({"applied_page_ids":[1]})", false},
        {R"({"applied_page_ids":["a"],"applied_page_ids":["b"]})", false},
        {R"({"applied_page_ids":["a"],"other":{"x":1},"other":2})", true},
        {R"({"active_page_content":null})", true},
        {R"(["a",null,null,1])", false},
        {R"({} {})", false},
        {"null", false},
        {R"("done")", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(api::json::read_text<ReplaceAccepted>(c.reply).has_value(), c.reads) << c.reply;
    }
    // An empty reply equals a default record: no ids, no active page and no content.
    EXPECT_EQ(api::json::read_text<ReplaceAccepted>("{}").value(), ReplaceAccepted{});
    auto const full = api::json::read_text<ReplaceAccepted>(
                          R"({"applied_page_ids":["pg1","pg3"],"active_page_id":"pg3","active_page_content":{"type":"doc","content":[1.50]}})")
                          .value();
    EXPECT_EQ(full.applied_page_ids, (std::vector<std::string>{"pg1", "pg3"}));
    EXPECT_EQ(full.active_page_id, "pg3");
    // The content is kept as the text that came and not as parsed values. 1.50 shows it: going
    // through a number could lose the final zero.
    EXPECT_EQ(full.active_page_content->text, R"({"type":"doc","content":[1.50]})");
    // A content that is itself a JSON string keeps its quotes, so the kept text is still valid
    // JSON.
    EXPECT_EQ(api::json::read_text<ReplaceAccepted>(R"({"active_page_content":"text"})")->active_page_content->text, R"("text")");
    // Null becomes none, not the four letters "null" as a content.
    EXPECT_EQ(api::json::read_text<ReplaceAccepted>(R"({"active_page_content":null})")->active_page_content, std::nullopt);
}

}  // namespace
