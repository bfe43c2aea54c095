/*
 * Gives xkbcommon's objects unique_ptr owners whose shared deleter picks the matching unref from
 * the pointer's type. A handle gives back one reference when it goes, so a raw pointer put into
 * one must bring a reference of its own.
 */
#pragma once

#include <memory>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

namespace vorn_linux {

// Owning handles of xkbcommon's reference-counted objects.
struct XkbUnref {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
    void operator()(xkb_state* s) const { xkb_state_unref(s); }
    void operator()(xkb_compose_table* t) const { xkb_compose_table_unref(t); }
    void operator()(xkb_compose_state* s) const { xkb_compose_state_unref(s); }
};
using XkbContext = std::unique_ptr<xkb_context, XkbUnref>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbUnref>;
using XkbState = std::unique_ptr<xkb_state, XkbUnref>;
using XkbComposeTable = std::unique_ptr<xkb_compose_table, XkbUnref>;
using XkbComposeState = std::unique_ptr<xkb_compose_state, XkbUnref>;

}  // namespace vorn_linux
