#include "vorn/input/keyboard.h"

#include "vorn/input/utf8.h"

namespace vorn {

KeybindingKeystroke KeyEquivalentMapper::map_key_equivalent(Keystroke keystroke, bool use_key_equivalents) const
{
    if (!use_key_equivalents || !equivalents_) {
        return KeybindingKeystroke{std::move(keystroke)};
    }
    if (auto only = single_code_point(keystroke.key)) {
        if (auto it = equivalents_->find(*only); it != equivalents_->end()) {
            keystroke.key = encode_utf8(it->second);
        }
    }
    return KeybindingKeystroke{std::move(keystroke)};
}

}  // namespace vorn
