// Counts as the writing record writes them.

#include "workspace/writing_record/figures.h"

#include <algorithm>
#include <limits>

namespace workspace::writing_record::figures {

std::string grouped(unsigned __int128 count)
{
    // Built from the right, so that a separator goes in after every third digit.
    std::string reversed;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) {
            reversed.push_back(',');
        }
        reversed.push_back(static_cast<char>('0' + static_cast<int>(count % 10)));
        count /= 10;
        ++digits;
    } while (count > 0);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

std::string grouped(std::uint64_t count) { return grouped(static_cast<unsigned __int128>(count)); }

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint64_t>::max() : sum;
}

}  // namespace workspace::writing_record::figures
