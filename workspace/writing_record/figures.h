#pragma once

#include <cstdint>
#include <string>

// Counts as the writing record writes them, whatever the system's locale.
namespace workspace::writing_record::figures {

// Decimal digits with "," between groups of three from the right: 1234567 reads 1,234,567.
std::string grouped(std::uint64_t count);
// The same for a sum of counts that may pass 64 bits (the three sources of a record together).
std::string grouped(unsigned __int128 count);

// A sum of counts that stops at the largest count instead of wrapping: a hostile reply must not
// make a running total fall.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);

}  // namespace workspace::writing_record::figures
