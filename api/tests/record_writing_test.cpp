/*
 * Declares four small records with a Schema for each, then compares the JSON that write_json,
 * write_members and read_text make of them with exact strings. A Schema pairs keys with member
 * pointers in a tuple, and the order of that tuple is the order of the keys in the output. Moving
 * an entry, or changing its kind from say sparse to required, therefore changes what the tests
 * expect.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/json/record.h"

// What the field tables write beyond required and optional fields: the keys a service takes as
// absent when empty, constant tags, flattened parts and records written whole with nulls.
namespace record_writing_test {

struct Part {
    std::string first;
    std::uint32_t second = 0;
};

struct Request {
    std::string text;
    std::string note;  // sparse
    bool flag = false;  // sparse
    std::uint32_t count = 0;  // sparse
    std::vector<std::string> tags;  // sparse
    // None leaves out both keys of Part, while a Part that is present writes both, even if they
    // hold "" and 0.
    std::optional<Part> part;  // flattened
    std::optional<std::string> model;
};

struct Whole {
    std::string id;
    std::optional<std::string> why;
    std::optional<std::uint64_t> at;
    std::vector<std::string> list;
};

struct Tagged {
    std::string a;
    std::string b;
};

}  // namespace record_writing_test

template <>
struct api::json::Schema<record_writing_test::Part> {
    using R = record_writing_test::Part;
    static constexpr std::string_view name = "Part";
    static constexpr auto fields = std::tuple{required("first", &R::first), required("second", &R::second)};
};

template <>
struct api::json::Schema<record_writing_test::Request> {
    using R = record_writing_test::Request;
    static constexpr std::string_view name = "Request";
    // The constant has no member in Request, its value lives in this table. The flattened part is
    // given no key of its own: the keys of Part land where it stands, between tags and model.
    static constexpr auto fields = std::tuple{
        constant("kind", "ask"),
        required("text", &R::text),
        sparse("note", &R::note),
        sparse("flag", &R::flag),
        sparse("count", &R::count),
        sparse("tags", &R::tags),
        flattened(&R::part),
        optional("model", &R::model),
    };
};

template <>
struct api::json::Schema<record_writing_test::Whole> {
    using R = record_writing_test::Whole;
    static constexpr std::string_view name = "Whole";
    // Turns an optional without a value into a null. Request lacks this flag, so its unset model
    // is left out instead.
    static constexpr bool whole = true;
    static constexpr auto fields = std::tuple{required("id", &R::id), optional("why", &R::why),
                                              optional("at", &R::at), defaulted("list", &R::list)};
};

template <>
struct api::json::Schema<record_writing_test::Tagged> {
    using R = record_writing_test::Tagged;
    static constexpr std::string_view name = "Tagged";
    static constexpr auto fields = std::tuple{required("a", &R::a), constant("tag", "t"), sparse("b", &R::b)};
};

namespace record_writing_test {
namespace {

TEST(RecordWriting, SparseConstantAndFlattenedFieldsWriteOnlyWhatTheRecordHolds)
{
    struct Case {
        char const* name;
        Request request;
        char const* expected;
    };
    // In the first case text stays as "" because it is required, while note, flag, count and tags
    // vanish at "", false, 0 and {}.
    Case const cases[] = {
        {"every field empty", {}, R"({"kind":"ask","text":""})"},
        {"every field given",
         {.text = "t", .note = "n", .flag = true, .count = 3, .tags = {"x"}, .part = Part{"f", 0}, .model = "m"},
         R"({"kind":"ask","text":"t","note":"n","flag":true,"count":3,"tags":["x"],"first":"f","second":0,"model":"m"})"},
        {"a flattened part writes its required fields even when empty", {.part = Part{}},
         R"({"kind":"ask","text":"","first":"","second":0})"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(api::json::write_json(c.request).value(), c.expected) << c.name;
    }
    // write_members adds no braces, so the caller opens and closes the object. That lets "type"
    // share one object with the keys of Request.
    api::json::Writer writer;
    writer.begin_object().key("type").string("frame");
    api::json::write_members(writer, Request{.text = "t"});
    writer.end_object();
    EXPECT_EQ(std::move(writer).finish().value(), R"({"type":"frame","kind":"ask","text":"t"})") << "written flat into a frame";
}

TEST(RecordWriting, ARecordWrittenWholeWritesNoneAsNullButLeavesEmptyListsOut)
{
    // The empty list is dropped even from a whole record: it is a defaulted field, and the nulls
    // are for optional ones.
    EXPECT_EQ(api::json::write_json(Whole{.id = "i"}).value(), R"({"id":"i","why":null,"at":null})");
    EXPECT_EQ(api::json::write_json(Whole{.id = "i", .why = "w", .at = 4, .list = {"l"}}).value(),
              R"({"id":"i","why":"w","at":4,"list":["l"]})");
}

TEST(RecordWriting, ASparseFieldReadsAsDefaultedAndAConstantIsSkipped)
{
    // The tag holds an object here, not "t", and comes before a. Reading passes over the value
    // without comparing it to the constant.
    auto read = api::json::read_text<Tagged>(R"({"tag":{"any":[1]},"a":"x"})");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->a, "x");
    EXPECT_EQ(read->b, "");
    // An array fills fields by position, so "x" goes to a, and the missing rest is accepted.
    auto from_array = api::json::read_text<Tagged>(R"(["x"])");
    ASSERT_TRUE(from_array) << from_array.error().message;
    EXPECT_EQ(from_array->a, "x");
    // The input has no tag, yet writing puts "tag":"t" between a and b.
    auto given = api::json::read_text<Tagged>(R"({"a":"x","b":"y"})");
    ASSERT_TRUE(given);
    EXPECT_EQ(api::json::write_json(*given).value(), R"({"a":"x","tag":"t","b":"y"})");
    EXPECT_FALSE(api::json::read_text<Tagged>(R"({"b":"y"})")) << "a required field is still required";
}

}  // namespace
}  // namespace record_writing_test
