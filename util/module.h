#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "util/error.h"

// Parts of the program loaded on first use. A module is a shared object built with the program
// and installed beside its executable, so that the libraries only one feature needs are mapped
// when the writer first uses it rather than in every run. Its entry points are a table of plain C
// functions behind one exported symbol; it links no library of the tree, and what it needs of
// the program (the log) comes through its entry points' arguments.
namespace util::module {

// The start of every module's table: the table's layout as the module was built, so that a module
// left beside the program by another build is refused rather than called.
struct Header {
    std::uint32_t version;
    std::uint32_t size;
};

// How a module hands text back (a reason, a document's text): a piece at a time, to the caller's
// `sink`.
using Append = void (*)(void* sink, char const* text, std::size_t size);
// The `Append` of a `std::string` sink.
void append_to_string(void* sink, char const* text, std::size_t size);

// Loads `liborlith_<name>.so` from the running executable's own folder (never from the working
// folder, a search path or the environment) once per process, and hands back its table, or why
// it cannot. A loaded module stays loaded.
[[nodiscard]] Result<Header const*> open(std::string_view name, std::uint32_t version, std::size_t size);

// The table of module `name`: `Table` begins with a `Header` and names its layout's `version`.
template <typename Table>
[[nodiscard]] Result<Table const*> table(std::string_view name)
{
    static_assert(std::is_standard_layout_v<Table>, "a module's table is a plain C struct");
    auto const header = open(name, Table::version, sizeof(Table));
    if (!header) {
        return std::unexpected(header.error());
    }
    // The header is the table's first member, so the two share an address.
    return reinterpret_cast<Table const*>(*header);
}

}  // namespace util::module

// Exports a module's table from one file of the module: `ORLITH_MODULE(reader)`, where `reader`
// is the table, its `header` filled from its own version and size.
#define ORLITH_MODULE(table)                                                                     \
    extern "C" [[gnu::visibility("default")]] ::util::module::Header const* orlith_module()    \
    {                                                                                            \
        return &(table).header;                                                                  \
    }
