// Mapping a key equivalent through the layout's table.

#include "vorn/input/keyboard.h"

#include "util/utf8.h"

namespace vorn {

KeybindingKeystroke KeyEquivalentMapper::map_key_equivalent(Keystroke keystroke, bool use_key_equivalents) const
{
    if (!use_key_equivalents || !equivalents_) {
        return KeybindingKeystroke{std::move(keystroke)};
    }
    if (auto only = util::utf8::single_code_point(keystroke.key)) {
        if (auto it = equivalents_->find(*only); it != equivalents_->end()) {
            keystroke.key = util::utf8::encode(it->second);
        }
    }
    return KeybindingKeystroke{std::move(keystroke)};
}

}  // namespace vorn
