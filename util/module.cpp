// Modules loaded on first use, from the program's own folder.

#include "util/module.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <fmt/format.h>

namespace util::module {

namespace {

// The one symbol every module exports (ORLITH_MODULE).
constexpr char const* entry_symbol = "orlith_module";

struct Opened {
    std::mutex mutex;
    std::map<std::string, Header const*, std::less<>> tables;
};

Opened& opened()
{
    static Opened opened;
    return opened;
}

Result<std::filesystem::path> module_path(std::string_view name)
{
    std::error_code error;
    auto const program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return fail(fmt::format("the program's folder is unknown: {}", error.message()));
    }
    return program.parent_path() / fmt::format("liborlith_{}.so", name);
}

}  // namespace

void append_to_string(void* sink, char const* text, std::size_t size) { static_cast<std::string*>(sink)->append(text, size); }

Result<Header const*> open(std::string_view name, std::uint32_t version, std::size_t size)
{
    auto const of_this_build = [&](Header const* header) { return header->version == version && header->size == size; };
    auto const refused = [&](std::filesystem::path const& path) {
        return fail(fmt::format("the module {} at {} is not of this build of the program", name, path.native()));
    };
    Opened& state = opened();
    std::lock_guard lock(state.mutex);
    auto const found = state.tables.find(name);
    if (found != state.tables.end() && of_this_build(found->second)) {
        return found->second;
    }
    auto const path = module_path(name);
    if (!path) {
        return std::unexpected(path.error());
    }
    if (found != state.tables.end()) {
        return refused(*path);
    }
    // An absolute path: the loader searches nowhere else for the module itself. Its symbols stay
    // its own, so two modules' libraries never stand in for each other.
    void* const handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return fail(fmt::format("the module {} could not be loaded: {}", name, dlerror()));
    }
    auto const entry = reinterpret_cast<Header const* (*)()>(dlsym(handle, entry_symbol));
    Header const* const header = entry != nullptr ? entry() : nullptr;
    if (header == nullptr || !of_this_build(header)) {
        dlclose(handle);
        return refused(*path);
    }
    // Never closed: the libraries a module maps keep threads and process-wide state of their own.
    state.tables.emplace(name, header);
    return header;
}

}  // namespace util::module
