#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "collab/yjs/types.h"
#include "document/json_read.h"

// A live page held in a Yjs-format shared document: the fragment "page" with one XML element per
// top-level node, elements for nodes and XML texts for runs of text nodes, marks as formatting
// attributes. The functions here convert between document JSON (held as yjs::Any values, which are
// the JSON values of JavaScript) and the shared types, and turn a change of a node into the
// smallest edits of the shared structures, so that writers editing different places of one page
// do not overwrite each other.
namespace collab::page {

using yjs::Any;
using yjs::Text;
using yjs::Transaction;
using yjs::XmlElement;
using yjs::XmlFragment;

// The Yjs document of one page and its root fragment.
class SharedPage {
public:
    // A document with a random client id and an empty fragment "page".
    SharedPage();
    // The same with a fixed client id, for tests that compare bytes.
    explicit SharedPage(std::uint64_t client_id);

    yjs::Doc& doc() { return *doc_; }
    yjs::Doc const& doc() const { return *doc_; }
    XmlFragment fragment() const { return fragment_; }

private:
    std::unique_ptr<yjs::Doc> doc_;
    XmlFragment fragment_;
};

// One text node of a node's content: its text and its "marks" value as stored (null when absent).
struct Run {
    std::string text;
    Any marks;
};

// One child group of a node: a child that is not text, or the consecutive text nodes between two
// such children.
struct NodeGroup {
    Any node;
};
using Runs = std::vector<Run>;
using Group = std::variant<NodeGroup, Runs>;

// A character (one Unicode scalar value, as UTF-8) with the marks of its run.
struct Character {
    std::string_view text;
    Any const* marks;
};

// Consecutive characters with equal marks.
struct Piece {
    std::string text;
    Any marks;
};

// Why the shared content cannot be read.
class PageError {
public:
    static PageError document(document::DocumentError error);
    static PageError unreadable(std::string message);

    bool is_unreadable() const { return std::holds_alternative<std::string>(cause_); }
    document::DocumentError const* document_error() const { return std::get_if<document::DocumentError>(&cause_); }
    std::string text() const;

private:
    explicit PageError(std::variant<document::DocumentError, std::string> cause) : cause_(std::move(cause)) {}
    std::variant<document::DocumentError, std::string> cause_;
};

// The member `key` of a JSON object, or null when `value` is no object or lacks it.
Any const* member(Any const& value, std::string_view key);

// The groups of a node's "content" list.
std::vector<Group> grouped(Any const& content);
// The formatting attributes of a run's marks.
yjs::AnyMap attributes_of(Any const& marks);
std::vector<Character> characters(Runs const& runs);
std::vector<Piece> pieces(std::vector<Character> const& characters);

// Inserting (inside the caller's write transaction).
void insert_nodes(Transaction& transaction, XmlFragment fragment, std::uint64_t index, std::vector<Any> const& nodes);
void insert_groups(Transaction& transaction, XmlFragment parent, std::uint64_t index, std::vector<Group> const& groups);
void insert_runs(Transaction& transaction, Text text, Runs const& runs);

// Reading back into document JSON.
Any read_element(XmlElement element);
std::vector<Any> read_text(Text text);
// The fragment's content as the "content" list of a "doc" node. Quotes and lists nested deeper than a
// page may be give their content to the deepest container that has room, with a warning logged.
std::vector<Any> read_fragment(XmlFragment fragment);

// A document node's JSON form, as the shared types store it.
Any node_json(document::Node const& node);

// Editing what changed between the node (or runs) the shared type holds now and the one it must
// hold.
void update_element(Transaction& transaction, XmlElement element, document::Node const& old_node,
                    document::Node const& new_node);
void update_text(Transaction& transaction, Text text, Runs const& old_runs, Runs const& new_runs);

// Whether two nodes have the same "type", the tag of their elements.
bool same_type(document::Node const& a, document::Node const& b);

// Indices and lengths of the shared types are unsigned 32-bit; larger values are clamped.
std::uint64_t clamp_index(std::uint64_t index);

}  // namespace collab::page
