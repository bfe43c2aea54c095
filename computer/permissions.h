#pragma once

#include <functional>

namespace computer::permissions {

// What the desktop lets this program do for the companion. X11 has no gate on either, so both
// are granted; the writer's own switch (workspace/vael/apps) is what stands for them.
struct Granted {
    bool accessibility = true;
    bool screen_capture = true;
    bool operator==(Granted const&) const = default;
};

// Reads them now, without asking the writer anything.
using Reader = std::function<Granted()>;

Granted current();

}  // namespace computer::permissions
