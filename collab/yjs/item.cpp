// Writing an item's id.

#include "collab/yjs/item.h"

namespace collab::yjs {
namespace {

// Encodes one struct from `offset` units in: a GC or skip struct as a tag and remaining length, an
// item as an info byte, the ids it announces, a parent if there are none, and the content.
void write_id(Encoder& encoder, Id id)
{
    encoder.write_var_uint(id.client);
    encoder.write_var_uint(id.clock);
}

}  // namespace

void Item::write(Encoder& encoder, std::uint64_t offset) const
{
    if (kind != StructKind::item) {
        encoder.write_u8(kind == StructKind::gc ? 0 : 10);
        encoder.write_var_uint(length - offset);
        return;
    }
    // Started partway, an item follows its own preceding unit: clock 10 with offset 2 gives origin
    // 11.
    std::optional<Id> const from = offset > 0 ? std::optional<Id>(Id{id.client, id.clock + offset - 1}) : origin_id();
    std::optional<Id> const to = right_origin_id();
    std::uint8_t const info = static_cast<std::uint8_t>((content_ref(content) & 0x1F) | (from ? 0x80 : 0) | (to ? 0x40 : 0) | (parent_sub ? 0x20 : 0));
    encoder.write_u8(info);
    if (from) {
        write_id(encoder, *from);
    }
    if (to) {
        write_id(encoder, *to);
    }
    // With either id present, parent and key are left out; missing_client copies them from the
    // neighbour.
    if (!from && !to) {
        if (parent && parent->is_root()) {
            encoder.write_var_uint(1);
            encoder.write_var_string(parent->root_name);
        } else if (parent) {
            encoder.write_var_uint(0);
            write_id(encoder, parent->item->id);
        } else if (parent_root) {
            encoder.write_var_uint(1);
            encoder.write_var_string(*parent_root);
        } else {
            encoder.write_var_uint(0);
            write_id(encoder, has_parent_id ? parent_id : Id{});
        }
        if (parent_sub) {
            encoder.write_var_string(*parent_sub);
        }
    }
    write_content(encoder, content, offset);
}

}  // namespace collab::yjs
