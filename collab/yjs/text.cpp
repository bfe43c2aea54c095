#include <algorithm>

#include "collab/yjs/integrate.h"
#include "collab/yjs/text_cleanup.h"
#include "collab/yjs/types.h"

// Rich text: characters with formatting given by format items, each opening (or, with null,
// closing) one attribute from its place on. Inserting, deleting and formatting keep the formats
// around the changed range minimal, as every Yjs peer does, so that all peers write the same
// structs for the same edits.
namespace collab::yjs {
namespace {

// An ordered map with JavaScript Map semantics: setting an existing key keeps its place.
struct Attributes {
    AnyMap entries;

    Any const* find(std::string_view key) const
    {
        for (auto const& [k, v] : entries) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
    Any get_or_null(std::string_view key) const
    {
        Any const* value = find(key);
        return value ? *value : Any::null();
    }
    void set(std::string const& key, Any value)
    {
        for (auto& [k, v] : entries) {
            if (k == key) {
                v = std::move(value);
                return;
            }
        }
        entries.emplace_back(key, std::move(value));
    }
    void erase(std::string_view key)
    {
        std::erase_if(entries, [&](auto const& entry) { return entry.first == key; });
    }
    bool empty() const { return entries.empty(); }
};

ContentFormat const* format_of(Item const* item) { return std::get_if<ContentFormat>(&item->content); }

void update_current(Attributes& current, ContentFormat const& format)
{
    if (format.value.is_null()) {
        current.erase(format.key);
    } else {
        current.set(format.key, format.value);
    }
}

struct Position {
    Item* left;
    Item* right;
    std::uint64_t index;
    Attributes current;

    void forward()
    {
        if (!right->deleted) {
            if (auto const* format = format_of(right)) {
                update_current(current, *format);
            } else {
                index += right->length;
            }
        }
        left = right;
        right = right->right;
    }
};

void find_next_position(Transaction& transaction, Position& pos, std::uint64_t count)
{
    while (pos.right && count > 0) {
        // A deleted item is passed over without reading its content, which is on another line.
        if (!pos.right->deleted) {
            if (auto const* format = format_of(pos.right)) {
                update_current(pos.current, *format);
            } else {
                if (count < pos.right->length) {
                    item_clean_start(transaction, {pos.right->id.client, pos.right->id.clock + count});
                }
                pos.index += pos.right->length;
                count -= pos.right->length;
            }
        }
        pos.left = pos.right;
        pos.right = pos.right->right;
    }
}

// No marker: the walk starts from the text's start.
constexpr std::size_t no_marker = Markers{}.size();

// The marker nearest `index` by units, or none when the start is nearer. Markers are kept only
// while a text holds no format: the formats in force at a place are known only from the start.
std::size_t nearest_marker(Type const& text, std::uint64_t index)
{
    std::size_t nearest = no_marker;
    std::uint64_t distance = index;
    if (text.has_formatting) {
        return nearest;
    }
    for (std::size_t k = 0; k < text.markers.size(); ++k) {
        Marker const& marker = text.markers[k];
        std::uint64_t const d = marker.index > index ? marker.index - index : index - marker.index;
        if (marker.item && d < distance) {
            nearest = k;
            distance = d;
        }
    }
    return nearest;
}

// Finds where `index` is, starting at the marker nearest it; `used` tells which that was.
Position find_position(Transaction& transaction, Type& text, std::uint64_t index, std::size_t* used = nullptr)
{
    Position pos{nullptr, text.start, 0, {}};
    std::size_t const nearest = nearest_marker(text, index);
    if (used) {
        *used = nearest;
    }
    if (nearest != no_marker) {
        Item* p = text.markers[nearest].item;
        std::uint64_t i = text.markers[nearest].index;
        while (i > index && p->left) {
            p = p->left;
            if (!p->deleted && p->countable()) {
                i -= p->length;
            }
        }
        if (i == index) {
            // Land where a walk from the start would: right after the last counted item.
            while (p->left && (p->left->deleted || !p->left->countable())) {
                p = p->left;
            }
            pos = p->left ? Position{p->left, p, i, {}} : Position{nullptr, text.start, 0, {}};
        } else if (i < index) {
            pos = {p->left, p, i, {}};
        }
    }
    find_next_position(transaction, pos, index - pos.index);
    return pos;
}

// After a change at `at` that took the text from `before` units to its length now: the place it
// ended becomes the latest marker, in place of the one the change started from, and the others
// move by what the change added or removed. A marker right at an insert is dropped, as which side
// of the new text its item is on is not known there. A change that brought in a format has
// already forgotten every marker, and they stay forgotten.
void remember(Type& text, Markers const& kept, std::size_t used, Marker place, std::uint64_t at, std::uint64_t before)
{
    if (text.has_formatting) {
        return;
    }
    std::uint64_t const after = text.length;
    Markers next{};
    std::size_t n = 0;
    if (place.item) {
        next[n++] = place;
    }
    for (std::size_t k = 0; k < kept.size() && n < next.size(); ++k) {
        Marker marker = kept[k];
        if (k == used || !marker.item || marker.item == place.item || (marker.index == at && after > before)) {
            continue;
        }
        if (marker.index > at) {
            if (after > before) {
                marker.index += after - before;
            } else {
                // A marker inside the removed range ends up where it began.
                marker.index = marker.index - at > before - after ? marker.index - (before - after) : at;
            }
        }
        next[n++] = marker;
    }
    text.markers = next;
}

// The place a removal ended, for the next edit. At the end of the text there is no item to the
// right, so its left neighbour is kept instead: otherwise typing on after a backspace at the end,
// the commonest edit of all, would walk from another place.
Marker place_after(Position const& pos)
{
    if (pos.right || !pos.left) {
        return {pos.right, pos.index};
    }
    bool const counted = !pos.left->deleted && pos.left->countable();
    return {pos.left, pos.index - (counted ? pos.left->length : 0)};
}

void insert_format(Transaction& transaction, Type& parent, Position& pos, std::string const& key, Any value)
{
    pos.right = insert_item(transaction, pos.left, pos.right, &parent, std::nullopt, ContentFormat{key, std::move(value)});
    pos.forward();
}

// Steps over deleted items and formats that already say what `attributes` wants.
void minimize_attribute_changes(Position& pos, Attributes const& attributes)
{
    while (pos.right) {
        auto const* format = format_of(pos.right);
        if (pos.right->deleted || (format && equal_attrs(attributes.get_or_null(format->key), format->value))) {
            pos.forward();
        } else {
            break;
        }
    }
}

// Opens the attributes that differ from those in force; returns what closes them again.
Attributes insert_attributes(Transaction& transaction, Type& parent, Position& pos, Attributes const& attributes)
{
    Attributes negated;
    for (auto const& [key, value] : js_key_order(attributes.entries)) {
        Any current = pos.current.get_or_null(key);
        if (!equal_attrs(current, value)) {
            negated.set(key, current);
            insert_format(transaction, parent, pos, key, value);
        }
    }
    return negated;
}

void insert_negated_attributes(Transaction& transaction, Type& parent, Position& pos, Attributes negated)
{
    while (pos.right) {
        auto const* format = format_of(pos.right);
        bool matches = false;
        if (format) {
            Any const* wanted = negated.find(format->key);
            matches = wanted && equal_attrs(*wanted, format->value);
        }
        if (!pos.right->deleted && !matches) {
            break;
        }
        if (!pos.right->deleted) {
            negated.erase(format->key);
        }
        pos.forward();
    }
    for (auto const& [key, value] : negated.entries) {
        insert_format(transaction, parent, pos, key, value);
    }
}

// After a deletion, removes formats between `start` and the next content that no longer change
// anything.
void cleanup_formatting_gap(Transaction& transaction, Item* start, Item* curr, Attributes const& start_attributes,
                            Attributes& curr_attributes)
{
    Item* end = start;
    std::vector<std::pair<std::string, Item*>> end_formats;
    while (end && (!end->countable() || end->deleted)) {
        if (!end->deleted) {
            if (auto const* format = format_of(end)) {
                auto it = std::find_if(end_formats.begin(), end_formats.end(), [&](auto const& e) { return e.first == format->key; });
                if (it != end_formats.end()) {
                    it->second = end;
                } else {
                    end_formats.emplace_back(format->key, end);
                }
            }
        }
        end = end->right;
    }
    bool reached_curr = false;
    while (start && start != end) {
        if (curr == start) {
            reached_curr = true;
        }
        if (!start->deleted) {
            if (auto const* format = format_of(start)) {
                Any const start_value = start_attributes.get_or_null(format->key);
                auto it = std::find_if(end_formats.begin(), end_formats.end(), [&](auto const& e) { return e.first == format->key; });
                Item const* last_of_key = it == end_formats.end() ? nullptr : it->second;
                if (last_of_key != start || start_value.same(format->value)) {
                    delete_item(transaction, start);
                    if (!reached_curr && curr_attributes.get_or_null(format->key).same(format->value) && !start_value.same(format->value)) {
                        if (start_value.is_null()) {
                            curr_attributes.erase(format->key);
                        } else {
                            curr_attributes.set(format->key, start_value);
                        }
                    }
                }
                if (!reached_curr && !start->deleted) {
                    update_current(curr_attributes, *format);
                }
            }
        }
        start = start->right;
    }
}

// Removes formats that repeat a key before the next content, looking only at the gap around `item`.
void cleanup_contextless_gap(Transaction& transaction, Item* item)
{
    while (item && item->right && (item->right->deleted || !item->right->countable())) {
        item = item->right;
    }
    std::vector<std::string> seen;
    while (item && (item->deleted || !item->countable())) {
        if (!item->deleted) {
            if (auto const* format = format_of(item)) {
                if (std::find(seen.begin(), seen.end(), format->key) != seen.end()) {
                    delete_item(transaction, item);
                } else {
                    seen.push_back(format->key);
                }
            }
        }
        item = item->left;
    }
}

void cleanup_text(Transaction& transaction, Type& text)
{
    Item* start = text.start;
    Attributes start_attributes;
    Attributes current;
    for (Item* end = text.start; end; end = end->right) {
        if (end->deleted) {
            continue;
        }
        if (auto const* format = format_of(end)) {
            update_current(current, *format);
        } else {
            cleanup_formatting_gap(transaction, start, end, start_attributes, current);
            start_attributes = current;
            start = end;
        }
    }
}

// Calls `visit` for each struct of the given range, splitting at its ends.
template <class F>
void for_each_struct(Transaction& transaction, std::uint64_t client, std::uint64_t clock, std::uint64_t length, F&& visit)
{
    auto* structs = transaction.doc().store().structs(client);
    if (!structs || length == 0) {
        return;
    }
    std::uint64_t const end = clock + length;
    if (!item_clean_start(transaction, {client, clock})) {
        return;
    }
    auto index = StructStore::find_index(*structs, clock);
    while (index && *index < structs->size()) {
        Item* item = (*structs)[*index];
        if (item->id.clock >= end) {
            break;
        }
        if (end < item->id.clock + item->length) {
            item_clean_start(transaction, {client, end});
        }
        visit(item);
        ++*index;
    }
}

}  // namespace

bool text_needs_cleanup(Transaction& remote)
{
    for (Type* text : remote.changed_texts()) {
        if (text->has_formatting && (!text->item || !text->item->deleted)) {
            return true;
        }
    }
    return false;
}

void cleanup_formatting(Transaction& remote, Transaction& local)
{
    std::vector<Type*> full;
    auto add_full = [&](Type* text) {
        if (std::find(full.begin(), full.end(), text) == full.end()) {
            full.push_back(text);
        }
    };
    auto& store = remote.doc().store();
    for (auto const& [client, after] : store.state_vector()) {
        std::uint64_t const before = remote.before(client);
        if (after == before) {
            continue;
        }
        for_each_struct(remote, client, before, after - before, [&](Item* item) {
            if (!item->deleted && item->kind == StructKind::item && format_of(item)) {
                add_full(item->parent);
            }
        });
    }
    for (auto const& [client, ranges] : remote.delete_set().clients()) {
        for (auto const& range : ranges) {
            for_each_struct(remote, client, range.clock, range.length, [&](Item* item) {
                if (item->kind != StructKind::item || !item->parent || !item->parent->has_formatting
                    || std::find(full.begin(), full.end(), item->parent) != full.end()) {
                    return;
                }
                if (format_of(item)) {
                    add_full(item->parent);
                } else {
                    cleanup_contextless_gap(local, item);
                }
            });
        }
    }
    for (Type* text : full) {
        cleanup_text(local, *text);
    }
}

std::string Text::to_string() const
{
    std::string out;
    for (Item* n = type_->start; n; n = n->right) {
        if (!n->deleted && n->kind == StructKind::item) {
            if (auto const* s = std::get_if<ContentString>(&n->content)) {
                out += s->text;
            }
        }
    }
    return out;
}

std::vector<DeltaOp> Text::delta() const
{
    std::vector<DeltaOp> ops;
    Attributes current;
    std::string run;
    auto pack = [&] {
        if (!run.empty()) {
            ops.push_back({std::move(run), current.entries});
            run.clear();
        }
    };
    for (Item* n = type_->start; n; n = n->right) {
        if (n->deleted || n->kind != StructKind::item) {
            continue;
        }
        if (auto const* s = std::get_if<ContentString>(&n->content)) {
            run += s->text;
        } else if (auto const* embed = std::get_if<ContentEmbed>(&n->content)) {
            pack();
            ops.push_back({embed->value, current.entries});
        } else if (auto const* type = std::get_if<ContentType>(&n->content)) {
            pack();
            ops.push_back({type->type, current.entries});
        } else if (auto const* format = format_of(n)) {
            pack();
            update_current(current, *format);
        }
    }
    pack();
    return ops;
}

void Text::insert(Transaction& transaction, std::uint64_t index, std::string_view text, std::optional<AnyMap> attributes)
{
    if (text.empty()) {
        return;
    }
    Type& parent = *type_;
    Markers const kept = parent.markers;
    std::uint64_t const before = parent.length;
    std::size_t used = no_marker;
    Position pos = find_position(transaction, parent, index, &used);
    Attributes wanted{attributes ? std::move(*attributes) : pos.current.entries};
    for (auto const& [key, value] : pos.current.entries) {
        if (!wanted.find(key)) {
            wanted.entries.emplace_back(key, Any::null());
        }
    }
    minimize_attribute_changes(pos, wanted);
    Attributes negated = insert_attributes(transaction, parent, pos, wanted);
    std::uint64_t const at = pos.index;
    Item* item = insert_item(transaction, pos.left, pos.right, &parent, std::nullopt, ContentString{std::string(text)});
    pos.right = item;
    pos.forward();
    insert_negated_attributes(transaction, parent, pos, std::move(negated));
    remember(parent, kept, used, {item, at}, at, before);
}

void Text::remove(Transaction& transaction, std::uint64_t index, std::uint64_t length)
{
    if (length == 0) {
        return;
    }
    Type& parent = *type_;
    Markers const kept = parent.markers;
    std::uint64_t const before = parent.length;
    std::size_t used = no_marker;
    Position pos = find_position(transaction, parent, index, &used);
    std::uint64_t const at = pos.index;
    Attributes const start_attributes = pos.current;
    Item* start = pos.right;
    while (length > 0 && pos.right) {
        Item* right = pos.right;
        if (!right->deleted && (std::holds_alternative<ContentString>(right->content) || std::holds_alternative<ContentEmbed>(right->content)
                                || std::holds_alternative<ContentType>(right->content))) {
            if (length < right->length) {
                item_clean_start(transaction, {right->id.client, right->id.clock + length});
            }
            length -= std::min(length, right->length);
            delete_item(transaction, right);
        }
        pos.forward();
    }
    // A text that never held a format has no format to clean up: the walk over the deleted items
    // around the gap would find nothing on most pages.
    if (start && parent.has_formatting) {
        cleanup_formatting_gap(transaction, start, pos.right, start_attributes, pos.current);
    }
    remember(parent, kept, used, place_after(pos), at, before);
}

void Text::format(Transaction& transaction, std::uint64_t index, std::uint64_t length, AnyMap const& attributes)
{
    if (length == 0) {
        return;
    }
    Type& parent = *type_;
    Position pos = find_position(transaction, parent, index);
    if (!pos.right) {
        return;
    }
    Attributes const wanted{attributes};
    minimize_attribute_changes(pos, wanted);
    Attributes negated = insert_attributes(transaction, parent, pos, wanted);
    while (pos.right && (length > 0 || (!negated.empty() && (pos.right->deleted || format_of(pos.right))))) {
        Item* right = pos.right;
        if (!right->deleted) {
            if (auto const* format = format_of(right)) {
                if (Any const* attr = wanted.find(format->key)) {
                    if (equal_attrs(*attr, format->value)) {
                        negated.erase(format->key);
                    } else {
                        if (length == 0) {
                            break;
                        }
                        negated.set(format->key, format->value);
                    }
                    delete_item(transaction, right);
                }
            } else {
                if (length < right->length) {
                    item_clean_start(transaction, {right->id.client, right->id.clock + length});
                }
                length -= std::min(length, right->length);
            }
        }
        pos.forward();
    }
    if (length > 0) {
        // Formatting past the end extends the text with newlines, as Yjs does for editors that
        // keep a final newline.
        pos.right = insert_item(transaction, pos.left, pos.right, &parent, std::nullopt, ContentString{std::string(length, '\n')});
        pos.forward();
    }
    insert_negated_attributes(transaction, parent, pos, std::move(negated));
}

}  // namespace collab::yjs
