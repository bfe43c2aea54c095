#pragma once

#include <cstdint>
#include <string>

#include "util/shared_string.h"
#include "connection/connection.h"

// How the transfer dialogs word a failed request and a byte count.
namespace workspace::transfers::words {

// The writer's sentence for a failed document-transfer request: the service's code read through
// the table of transfer codes; a code the table does not hold shows the connection's own text,
// which names the status and the code; anything without a code the general sentence.
util::SharedString failure(connection::RequestError const& error);

// "0 bytes", "1023 bytes", "1.5 KiB", "20 MiB", "5120 GiB".
std::string bytes(std::uint64_t count);

}  // namespace workspace::transfers::words
