// Decoding, encoding, merging and diffing version 1 updates.

#include "collab/yjs/update.h"

#include <algorithm>

#include <fmt/format.h>

#include "collab/yjs/json.h"

namespace collab::yjs {
namespace {

// Turns the bytes of an update into items and back, and merges or trims updates without a
// document. Decoding reads blocks of structs by client, then a delete set; the helpers here fill
// each item in place, and the first failed read ends the whole decode. Writing takes structs
// either from a store or from decoded updates, highest client first, and leaves out what a state
// vector says the receiver has. Merging points into the decoded updates instead of copying items,
// so those must stay put until the bytes are written.
constexpr std::uint64_t max_clock = (std::uint64_t{1} << 53) - 1;

// Carries the error of a failed read into a function that returns another result type. Call it
// only on a result that holds an error.
template <class T>
std::unexpected<util::Error> failure(util::Result<T> const& result)
{
    return std::unexpected(result.error());
}

util::Result<Id> read_id(Decoder& decoder)
{
    auto client = decoder.read_var_uint();
    if (!client) {
        return failure(client);
    }
    auto clock = decoder.read_var_uint();
    if (!clock) {
        return failure(clock);
    }
    return Id{*client, *clock};
}

// The word "undefined" is not JSON, so it is caught before the parser and becomes a default Any.
util::Result<Any> read_json_text(Decoder& decoder)
{
    auto text = decoder.read_var_string();
    if (!text) {
        return failure(text);
    }
    if (*text == "undefined") {
        return Any();
    }
    return parse_json(*text);
}

// Reads content straight into the item that holds it.
util::Result<void> read_content(Decoder& decoder, std::uint8_t ref, std::deque<Type>& types, Content& into)
{
    switch (ref) {
    case 1: {
        auto length = decoder.read_var_uint();
        if (!length) {
            return failure(length);
        }
        into.emplace<ContentDeleted>(ContentDeleted{*length});
        return {};
    }
    case 2:
    case 8: {
        auto count = decoder.read_var_uint();
        if (!count) {
            return failure(count);
        }
        // Nothing is reserved from the count, which comes from the input: the list grows by values
        // really read, and a count that is too high ends in a failed read.
        std::vector<Any> values;
        for (std::uint64_t i = 0; i < *count; ++i) {
            auto value = ref == 2 ? read_json_text(decoder) : Any::read(decoder);
            if (!value) {
                return failure(value);
            }
            values.push_back(std::move(*value));
        }
        if (ref == 2) {
            into.emplace<ContentJson>(ContentJson{std::move(values)});
        } else {
            into.emplace<ContentAny>(ContentAny{std::move(values)});
        }
        return {};
    }
    case 3: {
        auto bytes = decoder.read_var_bytes();
        if (!bytes) {
            return failure(bytes);
        }
        into.emplace<ContentBinary>(ContentBinary{Bytes(bytes->begin(), bytes->end())});
        return {};
    }
    case 4: {
        auto text = decoder.read_var_string();
        if (!text) {
            return failure(text);
        }
        into.emplace<ContentString>(ContentString{std::move(*text)});
        return {};
    }
    case 5: {
        auto value = read_json_text(decoder);
        if (!value) {
            return failure(value);
        }
        into.emplace<ContentEmbed>(ContentEmbed{std::move(*value)});
        return {};
    }
    case 6: {
        auto key = decoder.read_var_string();
        if (!key) {
            return failure(key);
        }
        auto value = read_json_text(decoder);
        if (!value) {
            return failure(value);
        }
        into.emplace<ContentFormat>(ContentFormat{std::move(*key), std::move(*value)});
        return {};
    }
    case 7: {
        auto type_ref = decoder.read_var_uint();
        if (!type_ref) {
            return failure(type_ref);
        }
        // The check has to come before the cast, so that no number outside the known types becomes
        // a TypeRef.
        if (*type_ref > 6) {
            return util::fail(fmt::format("unknown type {}", *type_ref));
        }
        // The type lives in the update's deque and the content keeps just a pointer to it. Growing
        // a deque at its end leaves its elements where they are, so earlier pointers hold while
        // later types are added.
        Type& type = types.emplace_back();
        type.ref = static_cast<TypeRef>(*type_ref);
        // These two kinds carry a name after their number; for the others the next bytes already
        // belong to whatever follows, so reading a name would put the decoder out of step.
        if (type.ref == TypeRef::xml_element || type.ref == TypeRef::xml_hook) {
            auto name = decoder.read_var_string();
            if (!name) {
                return failure(name);
            }
            type.name = std::move(*name);
        }
        into.emplace<ContentType>(ContentType{&type});
        return {};
    }
    case 9: {
        auto guid = decoder.read_var_string();
        if (!guid) {
            return failure(guid);
        }
        auto options = Any::read(decoder);
        if (!options) {
            return failure(options);
        }
        into.emplace<ContentDoc>(ContentDoc{std::move(*guid), std::move(*options)});
        return {};
    }
    default: return util::fail(fmt::format("unknown content {}", ref));
    }
}

// Reads a struct into `item`, a fresh one where it will stay: an item is large, and moving each
// one of a long document twice on the way was a tenth of taking the document in.
util::Result<void> read_struct(Decoder& decoder, Id id, DecodedUpdate& update, Item& item)
{
    auto info = decoder.read_u8();
    if (!info) {
        return failure(info);
    }
    item.id = id;
    // The low five bits choose the content and the high three are flags. For example, 0x84 is a
    // string (4) with an origin (0x80), and 0x27 is a type (7) with a key (0x20) and no origins.
    std::uint8_t const ref = *info & 0x1F;
    // These two kinds have a length but no content, origins or parent. They still take up clock
    // units, so the structs after them get the right ids.
    if (ref == 0 || ref == 10) {
        auto length = decoder.read_var_uint();
        if (!length) {
            return failure(length);
        }
        item.kind = ref == 0 ? StructKind::gc : StructKind::skip;
        item.deleted = true;
        item.length = *length;
    } else {
        if (*info & 0x80) {
            auto origin = read_id(decoder);
            if (!origin) {
                return failure(origin);
            }
            item.has_origin = true;
            item.origin = *origin;
        }
        if (*info & 0x40) {
            auto right_origin = read_id(decoder);
            if (!right_origin) {
                return failure(right_origin);
            }
            item.has_right_origin = true;
            item.right_origin = *right_origin;
        }
        // A parent is present in the bytes only when both origins are absent. With either origin
        // the item leaves here without one, and the key flag is not looked at because no key
        // follows.
        if ((*info & 0xC0) == 0) {
            auto named = decoder.read_var_uint();
            if (!named) {
                return failure(named);
            }
            if (*named == 1) {
                auto name = decoder.read_var_string();
                if (!name) {
                    return failure(name);
                }
                item.parent_root = &update.roots.emplace_back(std::move(*name));
            } else {
                auto parent = read_id(decoder);
                if (!parent) {
                    return failure(parent);
                }
                item.has_parent_id = true;
                item.parent_id = *parent;
            }
            if (*info & 0x20) {
                auto key = decoder.read_var_string();
                if (!key) {
                    return failure(key);
                }
                item.parent_sub = std::move(*key);
            }
        }
        if (auto content = read_content(decoder, ref, update.types, item.content); !content) {
            return failure(content);
        }
        item.length = content_length(item.content);
    }
    // Without length the running clock would not move, and the next struct would get the same id.
    if (item.length == 0) {
        return util::fail("a struct without length");
    }
    // The length is compared first so that the subtraction cannot wrap below zero. With a length
    // of 1 the highest clock accepted is max_clock - 1, which makes the end exactly max_clock.
    if (item.length > max_clock || id.clock > max_clock - item.length) {
        return util::fail("a clock out of range");
    }
    return {};
}

// A struct to write, and how many of its units to leave out at its start.
struct Piece {
    // Not owned: it points into a decoded update or the list of skips, and both must outlive the
    // writing.
    Item const* item;
    std::uint64_t offset;
};

}  // namespace

// Returns either the whole update or an error, never the part read before a failure.
util::Result<DecodedUpdate> decode_update(std::span<std::uint8_t const> update)
{
    Decoder decoder(update);
    DecodedUpdate decoded;
    auto clients = decoder.read_var_uint();
    if (!clients) {
        return failure(clients);
    }
    for (std::uint64_t c = 0; c < *clients; ++c) {
        auto count = decoder.read_var_uint();
        if (!count) {
            return failure(count);
        }
        auto client = decoder.read_var_uint();
        if (!client) {
            return failure(client);
        }
        auto clock = decoder.read_var_uint();
        if (!clock) {
            return failure(clock);
        }
        auto& structs = decoded.clients[*client];
        // A client that comes up again starts over, so its last block replaces the earlier one.
        structs.clear();
        // Every struct takes at least a byte, so a count larger than the bytes left is a lie and
        // reserves no more than they could hold.
        structs.reserve(std::min<std::uint64_t>(*count, decoder.rest().size()));
        for (std::uint64_t i = 0; i < *count; ++i) {
            Item& item = structs.emplace_back();
            // The input gives a clock for the first struct of a block alone; the others follow
            // from the lengths. Starting at 10 with lengths 3 and 2, the ids are 10 and 13, and
            // the clock ends at 15.
            if (auto read = read_struct(decoder, {*client, *clock}, decoded, item); !read) {
                return failure(read);
            }
            *clock += item.length;
        }
        // A block with a count of zero leaves no entry behind, so each client in the result has at
        // least one struct.
        if (structs.empty()) {
            decoded.clients.erase(*client);
        }
    }
    auto deletes = DeleteSet::read(decoder);
    if (!deletes) {
        return failure(deletes);
    }
    decoded.deletes = std::move(*deletes);
    return decoded;
}

// Writes the clients the receiver is behind on, plus those `from` does not name, which start at 0.
// Delete sets are not written here; that is left to the caller.
void write_structs(Encoder& encoder, StructStore const& store, StateVector const& from)
{
    std::map<std::uint64_t, std::uint64_t> start;
    for (auto const& [client, clock] : from) {
        if (store.state(client) > clock) {
            start[client] = clock;
        }
    }
    for (auto const& [client, structs] : store.clients()) {
        if (!structs.empty() && !from.contains(client)) {
            start[client] = 0;
        }
    }
    encoder.write_var_uint(start.size());
    for (auto it = start.rbegin(); it != start.rend(); ++it) {
        auto const& structs = *store.structs(it->first);
        // The first struct held may begin after the clock asked for, so the start is moved up to
        // it.
        std::uint64_t const clock = std::max(it->second, structs.front()->id.clock);
        std::size_t const first = StructStore::find_index(structs, clock).value_or(0);
        encoder.write_var_uint(structs.size() - first);
        encoder.write_var_uint(it->first);
        encoder.write_var_uint(clock);
        // Only the first struct can be cut. If the receiver is at 10 and the struct covers 8 to
        // 12, the block starts at clock 10 and the struct is written with an offset of 2.
        structs[first]->write(encoder, clock - structs[first]->id.clock);
        for (std::size_t i = first + 1; i < structs.size(); ++i) {
            structs[i]->write(encoder, 0);
        }
    }
}

// An update that cannot be decoded adds nothing to the result, and the others are still merged.
Bytes merge_updates(std::vector<Bytes> const& updates, StateVector const& target)
{
    std::vector<DecodedUpdate> decoded;
    decoded.reserve(updates.size());  // items point into their update's types: no reallocation
    for (auto const& update : updates) {
        if (auto one = decode_update(update)) {
            decoded.push_back(std::move(*one));
        }
    }
    // Per client: every struct that carries content, in clock order; the gaps between them become
    // skips, and what a holder of `target` has is left out.
    std::map<std::uint64_t, std::vector<Item const*>> all;
    for (auto const& update : decoded) {
        for (auto const& [client, structs] : update.clients) {
            for (auto const& item : structs) {
                // Skips from the input are dropped because another update may fill the gap; those
                // still needed are made anew below.
                if (!item.is_skip()) {
                    all[client].push_back(&item);
                }
            }
        }
    }
    // A deque, since pieces keep pointers to its elements while more are added.
    std::deque<Item> skips;
    std::map<std::uint64_t, std::vector<Piece>> pieces;
    for (auto& [client, structs] : all) {
        std::stable_sort(structs.begin(), structs.end(), [](Item const* a, Item const* b) { return a->id.clock < b->id.clock; });
        auto known = target.find(client);
        // `end` is the clock up to which everything is known or already taken; it only grows.
        std::uint64_t end = known == target.end() ? 0 : known->second;
        auto& out = pieces[client];
        for (Item const* item : structs) {
            std::uint64_t const item_end = item->id.clock + item->length;
            // Wholly covered already, by the target or by an earlier struct, as with duplicates
            // across updates.
            if (item_end <= end) {
                continue;
            }
            // A gap before the first piece needs no skip, as the block states its own starting
            // clock. Later, with `end` at 5 and the next struct at 9, a skip of length 4 at clock
            // 5 keeps the ids that follow right.
            if (!out.empty() && item->id.clock > end) {
                Item& skip = skips.emplace_back();
                skip.id = {client, end};
                skip.kind = StructKind::skip;
                skip.length = item->id.clock - end;
                out.push_back({&skip, 0});
            }
            // An overlap is cut from the front of the later struct: after one covering 0 to 4, one
            // covering 3 to 7 is written from offset 2.
            out.push_back({item, item->id.clock < end ? end - item->id.clock : 0});
            end = item_end;
        }
        // A client with nothing new must go, since the count of clients is written from this map
        // and the loop below reads the front of each list.
        if (out.empty()) {
            pieces.erase(client);
        }
    }
    Encoder encoder;
    encoder.write_var_uint(pieces.size());
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        auto const& list = it->second;
        encoder.write_var_uint(list.size());
        encoder.write_var_uint(it->first);
        // The clock has to include the offset, because the first struct may itself be cut by the
        // target.
        encoder.write_var_uint(list.front().item->id.clock + list.front().offset);
        for (auto const& piece : list) {
            piece.item->write(encoder, piece.offset);
        }
    }
    // Deletes are merged whole and not reduced by `target`: a state vector counts structs and says
    // nothing of which deletions its holder has seen.
    std::vector<DeleteSet> deletes;
    for (auto const& update : decoded) {
        deletes.push_back(update.deletes);
    }
    DeleteSet::merge(deletes).write(encoder);
    return encoder.take();
}

// A merge of one update, so the same cutting applies and the full delete set is kept. Input that
// cannot be decoded gives an update with no structs, not an error.
Bytes diff_update(std::span<std::uint8_t const> update, StateVector const& target)
{
    return merge_updates({Bytes(update.begin(), update.end())}, target);
}

}  // namespace collab::yjs
