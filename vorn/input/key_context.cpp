// Key contexts and the parser of context predicates.

#include "vorn/input/key_context.h"

#include <algorithm>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "util/try.h"
#include "util/utf8.h"

namespace vorn {

namespace {

// Unicode letters and digits, as identifiers of other scripts than Latin need them.
bool is_alphanumeric(char32_t c)
{
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
    auto const category = u_charType(static_cast<UChar32>(c));
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || category == U_DECIMAL_DIGIT_NUMBER ||
           category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool is_identifier_char(char32_t c) { return c == '_' || c == '-' || is_alphanumeric(c); }

bool is_predicate_operator_char(char32_t c) { return c == '"' || c == '<' || c == '>' || c == '?' || c == '~'; }

std::string_view skip_white_space(std::string_view text)
{
    while (!text.empty()) {
        auto const decoded = util::utf8::decode_lossy(text, 0);
        if (!util::utf8::is_white_space(decoded.c)) {
            break;
        }
        text.remove_prefix(decoded.len);
    }
    return text;
}

// The longest leading run of characters that `accept` takes.
template <typename Accept>
std::string_view take_while(std::string_view text, Accept accept)
{
    std::size_t end = 0;
    while (end < text.size()) {
        auto const decoded = util::utf8::decode_lossy(text, end);
        if (!accept(decoded.c)) {
            break;
        }
        end += decoded.len;
    }
    return text.substr(0, end);
}

// A character as a quoted character literal: 'x', '\n', '\''.
std::string quoted_char(std::string_view text)
{
    auto const decoded = util::utf8::decode_lossy(text, 0);
    char32_t const c = decoded.c;
    switch (c) {
    case '\'': return "'\\''";
    case '\\': return "'\\\\'";
    case '\n': return "'\\n'";
    case '\r': return "'\\r'";
    case '\t': return "'\\t'";
    case 0: return "'\\0'";
    default: break;
    }
    if (c < 0x20 || c == 0x7f) {
        return fmt::format("'\\u{{{:x}}}'", static_cast<std::uint32_t>(c));
    }
    return "'" + util::utf8::encode(c) + "'";
}

util::Error unexpected_character(std::string_view rest)
{
    return util::Error(fmt::format("unexpected character '{}'", quoted_char(rest)));
}

using Owned = KeyBindingContextPredicate::Owned;
using Parsed = util::Result<std::pair<Owned, std::string_view>>;

// Parentheses and negations nest by recursion; text read from a keymap file could otherwise
// exhaust the stack.
constexpr int max_nesting = 128;

Parsed parse_expr(std::string_view source, int min_precedence, int nesting);

Parsed parse_primary(std::string_view source, int nesting)
{
    if (source.empty()) {
        return util::fail("unexpected end");
    }
    if (nesting > max_nesting) {
        return util::fail("expression nested too deeply");
    }
    auto const first = util::utf8::decode_lossy(source, 0);
    if (first.c == '!') {
        auto operand = parse_expr(skip_white_space(source.substr(1)), 5, nesting + 1);
        if (!operand) {
            return operand;
        }
        return std::pair{KeyBindingContextPredicate::new_not(std::move(operand->first)), operand->second};
    }
    if (first.c == '(') {
        auto inner = parse_expr(skip_white_space(source.substr(1)), 0, nesting + 1);
        if (!inner) {
            return inner;
        }
        if (!inner->second.starts_with(')')) {
            return util::fail("expected a ')'");
        }
        inner->second = skip_white_space(inner->second.substr(1));
        return inner;
    }
    if (is_identifier_char(first.c)) {
        std::string_view const name =
            take_while(source, [](char32_t c) { return is_identifier_char(c) || is_predicate_operator_char(c); });
        return std::pair{KeyBindingContextPredicate::identifier(util::SharedString(name)),
                         skip_white_space(source.substr(name.size()))};
    }
    if (is_predicate_operator_char(first.c)) {
        return std::pair{KeyBindingContextPredicate::identifier(util::SharedString(source.substr(0, 1))),
                         skip_white_space(source.substr(1))};
    }
    return std::unexpected(unexpected_character(source));
}

struct InfixOperator {
    std::string_view text;
    int precedence;
    int right_precedence;
    KeyBindingContextPredicate::Kind kind;
};

constexpr InfixOperator infix_operators[] = {
    {">", 1, 2, KeyBindingContextPredicate::Kind::Child},
    {"&&", 3, 4, KeyBindingContextPredicate::Kind::And},
    {"||", 2, 3, KeyBindingContextPredicate::Kind::Or},
    {"==", 4, 5, KeyBindingContextPredicate::Kind::Equal},
    {"!=", 4, 5, KeyBindingContextPredicate::Kind::NotEqual},
};

util::Result<Owned> combine(KeyBindingContextPredicate::Kind kind, Owned left, Owned right)
{
    using Kind = KeyBindingContextPredicate::Kind;
    switch (kind) {
    case Kind::Child: return KeyBindingContextPredicate::new_child(std::move(left), std::move(right));
    case Kind::And: return KeyBindingContextPredicate::new_and(std::move(left), std::move(right));
    case Kind::Or: return KeyBindingContextPredicate::new_or(std::move(left), std::move(right));
    case Kind::Equal: return KeyBindingContextPredicate::new_eq(std::move(left), std::move(right));
    case Kind::NotEqual: return KeyBindingContextPredicate::new_neq(std::move(left), std::move(right));
    default: break;
    }
    return util::fail("not an infix operator");
}

Parsed parse_expr(std::string_view source, int min_precedence, int nesting)
{
    auto primary = parse_primary(source, nesting);
    if (!primary) {
        return primary;
    }
    auto [expression, rest] = std::move(*primary);
    while (true) {
        InfixOperator const* found = nullptr;
        for (auto const& op : infix_operators) {
            if (op.precedence >= min_precedence && rest.starts_with(op.text)) {
                found = &op;
                break;
            }
        }
        if (found == nullptr) {
            return std::pair{std::move(expression), rest};
        }
        auto right = parse_expr(skip_white_space(rest.substr(found->text.size())), found->right_precedence, nesting);
        if (!right) {
            return right;
        }
        auto combined = combine(found->kind, std::move(expression), std::move(right->first));
        ORLITH_TRY(combined);
        if ((*combined)->depth() > max_nesting) {
            // Evaluating and releasing a predicate recurse through it as well.
            return util::fail("expression nested too deeply");
        }
        expression = std::move(*combined);
        rest = right->second;
    }
}

}  // namespace

// ---- key contexts --------------------------------------------------------------------------

KeyContext KeyContext::new_with_defaults()
{
    KeyContext context;
    context.set("os", "linux");
    return context;
}

util::Result<KeyContext> KeyContext::parse(std::string_view source)
{
    KeyContext context;
    std::string_view rest = skip_white_space(source);
    while (!rest.empty()) {
        auto const next = util::utf8::decode_lossy(rest, 0);
        if (!is_identifier_char(next.c) && next.c != '=') {
            // Such a character would be read again and again as an empty key.
            return util::fail(fmt::format("unexpected character {} in key context \"{}\"", quoted_char(rest), source));
        }
        std::string_view const key = take_while(rest, is_identifier_char);
        rest = skip_white_space(rest.substr(key.size()));
        if (rest.starts_with('=')) {
            rest = skip_white_space(rest.substr(1));
            std::string_view const value = take_while(rest, is_identifier_char);
            rest = skip_white_space(rest.substr(value.size()));
            context.set(util::SharedString(key), util::SharedString(value));
        } else {
            context.add(util::SharedString(key));
        }
    }
    return context;
}

void KeyContext::add(util::SharedString identifier)
{
    if (!contains(identifier)) {
        entries_.push_back(ContextEntry{std::move(identifier), std::nullopt});
    }
}

void KeyContext::set(util::SharedString key, util::SharedString value)
{
    if (!contains(key)) {
        entries_.push_back(ContextEntry{std::move(key), std::move(value)});
    }
}

void KeyContext::extend(KeyContext const& other)
{
    for (auto const& entry : other.entries_) {
        if (!contains(entry.key)) {
            entries_.push_back(entry);
        }
    }
}

bool KeyContext::contains(std::string_view key) const
{
    for (auto const& entry : entries_) {
        if (std::string_view(entry.key) == key) {
            return true;
        }
    }
    return false;
}

std::optional<util::SharedString> KeyContext::get(std::string_view key) const
{
    for (auto const& entry : entries_) {
        if (std::string_view(entry.key) == key) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// ---- predicates ----------------------------------------------------------------------------

util::Result<Owned> KeyBindingContextPredicate::parse(std::string_view source)
{
    auto parsed = parse_expr(skip_white_space(source), 0, 0);
    ORLITH_TRY(parsed);
    if (!parsed->second.empty()) {
        return std::unexpected(unexpected_character(parsed->second));
    }
    return std::move(parsed->first);
}

Owned KeyBindingContextPredicate::identifier(util::SharedString name)
{
    Owned node(new KeyBindingContextPredicate(Kind::Identifier));
    node->first = std::move(name);
    return node;
}

util::Result<Owned> KeyBindingContextPredicate::new_eq(Owned left, Owned right)
{
    if (left->kind_ != Kind::Identifier || right->kind_ != Kind::Identifier) {
        return util::fail("operands of == must be identifiers");
    }
    Owned node(new KeyBindingContextPredicate(Kind::Equal));
    node->first = std::move(left->first);
    node->second = std::move(right->first);
    return node;
}

util::Result<Owned> KeyBindingContextPredicate::new_neq(Owned left, Owned right)
{
    if (left->kind_ != Kind::Identifier || right->kind_ != Kind::Identifier) {
        return util::fail("operands of != must be identifiers");
    }
    Owned node(new KeyBindingContextPredicate(Kind::NotEqual));
    node->first = std::move(left->first);
    node->second = std::move(right->first);
    return node;
}

Owned KeyBindingContextPredicate::new_and(Owned left, Owned right)
{
    Owned node(new KeyBindingContextPredicate(Kind::And));
    node->depth_ = 1 + std::max(left->depth_, right->depth_);
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

Owned KeyBindingContextPredicate::new_or(Owned left, Owned right)
{
    Owned node(new KeyBindingContextPredicate(Kind::Or));
    node->depth_ = 1 + std::max(left->depth_, right->depth_);
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

Owned KeyBindingContextPredicate::new_child(Owned parent, Owned child)
{
    Owned node(new KeyBindingContextPredicate(Kind::Child));
    node->depth_ = 1 + std::max(parent->depth_, child->depth_);
    node->left = std::move(parent);
    node->right = std::move(child);
    return node;
}

Owned KeyBindingContextPredicate::new_not(Owned operand)
{
    Owned node(new KeyBindingContextPredicate(Kind::Not));
    node->depth_ = 1 + operand->depth_;
    node->left = std::move(operand);
    return node;
}

bool KeyBindingContextPredicate::eval_inner(ContextStack contexts, ContextStack whole_stack) const
{
    if (contexts.empty()) {
        return false;
    }
    KeyContext const& innermost = contexts.back();
    switch (kind_) {
    case Kind::Identifier: return innermost.contains(first);
    case Kind::Equal: {
        auto value = innermost.get(first);
        return value && *value == second;
    }
    case Kind::NotEqual: {
        auto value = innermost.get(first);
        return !(value && *value == second);
    }
    case Kind::Not:
        // Not holds only when its operand holds on no context of the whole stack.
        for (std::size_t length = 1; length <= whole_stack.size(); ++length) {
            if (left->eval_inner(whole_stack.first(length), whole_stack)) {
                return false;
            }
        }
        return true;
    case Kind::And: return left->eval_inner(contexts, whole_stack) && right->eval_inner(contexts, whole_stack);
    case Kind::Or: return left->eval_inner(contexts, whole_stack) || right->eval_inner(contexts, whole_stack);
    case Kind::Child:
        for (std::size_t i = 0; i + 1 < contexts.size(); ++i) {
            if (left->eval_inner(contexts.first(i + 1), whole_stack)) {
                auto const inside = contexts.subspan(i + 1);
                return right->eval_inner(inside, inside);
            }
        }
        return false;
    }
    return false;
}

std::optional<std::size_t> KeyBindingContextPredicate::match_depth(ContextStack stack) const
{
    for (std::size_t depth = stack.size(); depth >= 1; --depth) {
        if (eval_inner(stack.first(depth), stack)) {
            return depth;
        }
    }
    return std::nullopt;
}

bool KeyBindingContextPredicate::is_superset(KeyBindingContextPredicate const& other) const
{
    if (*this == other) {
        return true;
    }
    if (kind_ == Kind::Or) {
        return left->is_superset(other) || right->is_superset(other);
    }
    switch (other.kind_) {
    case Kind::Child: return is_superset(*other.right);
    case Kind::And: return is_superset(*other.left) || is_superset(*other.right);
    default: return false;
    }
}

std::string KeyBindingContextPredicate::to_string() const
{
    switch (kind_) {
    case Kind::Identifier: return std::string(first);
    case Kind::Equal: return fmt::format("{} == {}", first, second);
    case Kind::NotEqual: return fmt::format("{} != {}", first, second);
    case Kind::Not:
        // Pairs need parentheses to stay under the negation; the other operators bring their own.
        if (left->kind_ == Kind::Equal || left->kind_ == Kind::NotEqual) {
            return fmt::format("!({})", left->to_string());
        }
        return "!" + left->to_string();
    case Kind::And: return fmt::format("({} && {})", left->to_string(), right->to_string());
    case Kind::Or: return fmt::format("({} || {})", left->to_string(), right->to_string());
    case Kind::Child: return fmt::format("({} > {})", left->to_string(), right->to_string());
    }
    return {};
}

bool operator==(KeyBindingContextPredicate const& a, KeyBindingContextPredicate const& b)
{
    if (a.kind_ != b.kind_ || a.first != b.first || a.second != b.second) {
        return false;
    }
    auto same = [](Owned const& x, Owned const& y) { return (!x && !y) || (x && y && *x == *y); };
    return same(a.left, b.left) && same(a.right, b.right);
}

}  // namespace vorn
