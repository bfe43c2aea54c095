#pragma once

#include <utility>

#include "vorn/base/runtime.h"

namespace vorn {

// A global value taken out of the application for an update.
template <typename G>
class GlobalLease {
public:
    explicit GlobalLease(AnyBox value) : value_(std::move(value)) {}
    G& operator*() const { return value_.as<G>(); }
    G* operator->() const { return &value_.as<G>(); }
    AnyBox take() && { return std::move(value_); }

private:
    AnyBox value_;
};

}  // namespace vorn
