/*
 * Turns a nested call expression into a document tree for tests, and prints a tree back as text.
 * The container builders hand their arguments to el, which gathers them through list and the
 * collect overloads into one vector of children, strings becoming unmarked text nodes and nodes
 * going in as they are. Inner calls run first, so a tree is built from its leaves up. The show
 * functions give the outline that tests compare.
 */
#pragma once

// Small constructors that let a test write a document as it reads: doc(p("ab"), p(b("cd"))).

#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/node.h"

namespace document::testing {

inline Node t(std::string_view text, MarkSet marks = {}) { return Node::text_node(text, std::move(marks)); }

inline MarkSet marks_of(std::initializer_list<Mark> marks)
{
    MarkSet set;
    for (Mark const& mark : marks) {
        set = set.with(mark);
    }
    return set;
}

inline Node bold(std::string_view text) { return t(text, marks_of({Mark::bold()})); }
inline Node italic(std::string_view text) { return t(text, marks_of({Mark::italic()})); }

// Ends the recursion once no arguments are left, and serves p() or ul() called with no children.
inline void collect(std::vector<Node>&) {}
// Declared ahead because the Node overload, defined next, recurses into it when a string follows a
// node. Argument-dependent lookup adds just the namespaces of the argument types, std and
// document, so without this line the call for "b" in p(bold("a"), "b") would not find it.
template <typename... Rest>
void collect(std::vector<Node>& out, std::string_view text, Rest&&... rest);
template <typename... Rest>
void collect(std::vector<Node>& out, Node node, Rest&&... rest)
{
    out.push_back(std::move(node));
    collect(out, std::forward<Rest>(rest)...);
}
// A string literal reaches this overload by array-to-pointer decay, an exact match that wins over
// the conversion to string_view.
template <typename... Rest>
void collect(std::vector<Node>& out, char const* text, Rest&&... rest)
{
    out.push_back(t(text));
    collect(out, std::forward<Rest>(rest)...);
}
template <typename... Rest>
void collect(std::vector<Node>& out, std::string_view text, Rest&&... rest)
{
    out.push_back(t(text));
    collect(out, std::forward<Rest>(rest)...);
}

template <typename... Children>
std::vector<Node> list(Children&&... children)
{
    std::vector<Node> out;
    collect(out, std::forward<Children>(children)...);
    return out;
}

template <typename... Children>
Node el(NodeKind kind, Children&&... children)
{
    return Node::element_node(std::move(kind), list(std::forward<Children>(children)...));
}

template <typename... C> Node p(C&&... c) { return el(NodeKind::paragraph(), std::forward<C>(c)...); }
template <typename... C> Node h(std::uint8_t level, C&&... c)
{
    return el(NodeKind::heading(TextAlign::Left, level), std::forward<C>(c)...);
}
template <typename... C> Node quote(C&&... c) { return el(NodeKind::blockquote(), std::forward<C>(c)...); }
template <typename... C> Node ul(C&&... c) { return el(NodeKind::bullet_list(), std::forward<C>(c)...); }
template <typename... C> Node ol(C&&... c) { return el(NodeKind::ordered_list(1), std::forward<C>(c)...); }
template <typename... C> Node li(C&&... c) { return el(NodeKind::list_item(), std::forward<C>(c)...); }
template <typename... C> Node code(C&&... c) { return el(NodeKind::code_block(), std::forward<C>(c)...); }
inline Node hr() { return Node::element_node(NodeKind::horizontal_rule(), {}); }
inline Node br() { return Node::element_node(NodeKind::hard_break(), {}); }
template <typename... C> Document doc(C&&... c) { return Document(el(NodeKind::doc(), std::forward<C>(c)...)); }

// A readable outline of a tree, for failure messages and exact comparisons:
// doc(p("ab"), p(bold("cd"))) prints as doc(paragraph("ab"), paragraph("cd"[bold])).
std::string show(Node const& node);
inline std::string show(Document const& document) { return show(document.root()); }

}  // namespace document::testing
