#pragma once

#include <string>
#include <variant>

#include "realtime/error.h"

namespace realtime::operation {

// One frame the service sent for an operation, and whether it closes the operation.
struct Frame {
    std::string text;
    bool last = false;
};

// What the connection task hands to one operation: a frame, or the failure that ends it.
using Delivery = std::variant<Frame, RealtimeError>;

}  // namespace realtime::operation
