// The ring of callback tickets already handled.

#include "orlith/ticket_ring.h"

#include <openssl/sha.h>

#include <algorithm>

namespace orlith {

bool TicketRing::first_time(std::string_view ticket)
{
    Digest digest;
    SHA256(reinterpret_cast<unsigned char const*>(ticket.data()), ticket.size(), digest.data());
    if (std::ranges::find(digests_, digest) != digests_.end()) {
        return false;
    }
    if (digests_.size() == capacity) {
        digests_.pop_front();
    }
    digests_.push_back(digest);
    return true;
}

}  // namespace orlith
