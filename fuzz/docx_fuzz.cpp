// Any bytes as a Word document the writer imports: reading must end in a document or a refusal,
// never a crash, and whatever it read must write again.
#include <cstdint>

#include "computer/docx/docx.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (auto document = computer::docx::read({data, size}, computer::docx::Limits{4 * 1024 * 1024})) {
        (void)computer::docx::write(*document);
    }
    return 0;
}
