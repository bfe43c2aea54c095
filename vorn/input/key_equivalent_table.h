#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "vorn/input/keyboard.h"

namespace vorn {

// The key equivalents of a keyboard layout, by its XKB id: the layout name, with the variant in
// parentheses when it is not the default one ("de", "ch(fr)"). Ids are matched whole; a layout
// without a table has no key equivalents (none, not an empty table).
std::optional<PlatformKeyboardMapper::KeyEquivalents> key_equivalents_for_layout(std::string_view layout_id);

// The mapper for the layout with that id.
std::shared_ptr<KeyEquivalentMapper> keyboard_mapper_for_layout(std::string_view layout_id);

}  // namespace vorn
