// The in-process clipboard that keeps what the clipboard format writes.

#include "vorn/clipboard/memory_clipboard.h"

namespace vorn {

void MemoryClipboard::write(ClipboardItem const& item)
{
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> flavors;
    for (auto& flavor : encode_clipboard_item(item)) {
        flavors[std::move(flavor.type)] = std::move(flavor.bytes);
    }
    std::lock_guard lock(mutex_);
    flavors_ = std::move(flavors);
}

std::optional<ClipboardItem> MemoryClipboard::read() const
{
    // Held across the read, so a write from another thread is seen whole or not at all.
    std::lock_guard lock(mutex_);
    ClipboardOffer offer;
    for (auto const& [type, _] : flavors_) {
        offer.types.push_back(type);
    }
    offer.data_for_type = [this](std::string_view type) -> std::optional<std::vector<std::uint8_t>> {
        auto const found = flavors_.find(type);
        if (found == flavors_.end()) {
            return std::nullopt;
        }
        return found->second;
    };
    return decode_clipboard_offer(offer);
}

}  // namespace vorn
