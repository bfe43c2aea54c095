#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vorn/clipboard/clipboard_format.h"

namespace vorn {

// A clipboard that lives in this process, holding what the clipboard format writes, so that what
// is read back is exactly what the system clipboard would give: the find buffer (the desktop has
// no shared one) and the test platform's clipboard.
class MemoryClipboard {
public:
    void write(ClipboardItem const& item);
    std::optional<ClipboardItem> read() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> flavors_;
};

}  // namespace vorn
