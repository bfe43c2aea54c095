#pragma once

// The process's memory: the resident size as the kernel counts it, now and at its most since the
// high-water mark was last reset (so that a benchmark can say what one case took at its peak
// rather than what earlier cases left behind), and the heap the program's allocations hold.

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in megabytes (VmRSS, VmHWM), 0 when it cannot be read.
inline double status_mb(std::string const& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0.0;
}

inline double resident_mb() { return status_mb("VmRSS"); }
inline double peak_resident_mb() { return status_mb("VmHWM"); }

// The bytes the program's allocations hold in every arena, in megabytes: unlike the resident size
// it grows with what a case allocates even where freed memory of an earlier case is reused.
inline double heap_in_use_mb()
{
    struct mallinfo2 const info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The high-water mark set back to what is resident now.
inline void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
