#pragma once

#include <cstdlib>
#include <memory>

namespace vorn_linux {

// An xcb reply: xcb hands it over allocated with malloc(), for the caller to free().
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* value)
{
    return Reply<T>(value, &std::free);
}

}  // namespace vorn_linux
