// Any bytes as a PDF the writer imports: reading must end in a manuscript or a refusal with one of
// the service's codes, never a crash, and what it read must make pages.
#include <cstdint>

#include "testing/service/conversions/manuscript.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto manuscript = standin::conversions::read_pdf({data, size});
    if (manuscript) {
        (void)standin::conversions::pages_of(*manuscript, "fuzzed");
    } else if (manuscript.error().code.empty()) {
        __builtin_trap();
    }
    return 0;
}
