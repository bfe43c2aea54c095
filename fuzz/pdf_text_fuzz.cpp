// Any bytes as a PDF among the writer's documents, through the PDF module's own entry point: its
// text or a refusal, never a crash, however many pages it claims and however they are damaged.
#include <cstdint>
#include <string>

#include "computer/pdf/reader.h"

extern "C" util::module::Header const* orlith_module();

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const* reader = reinterpret_cast<computer::pdf::Reader const*>(orlith_module());
    std::string text;
    (void)reader->text(reinterpret_cast<char const*>(data), size, &text, &util::module::append_to_string,
                       [](char const*, std::size_t) {});
    return 0;
}
