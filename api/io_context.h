#pragma once

// The Asio side of the I/O runtime, for the .cpp files of network code. Never include this from a
// header: it brings in Boost.Asio.

#include <boost/asio/io_context.hpp>

#include "api/runtime.h"

namespace api {

boost::asio::io_context& io_context(IoRuntime const& runtime);

}  // namespace api
