// Any bytes as a project's binder: reading ends in the draft's items or a refusal, and every
// document an item names lies inside the project's own folders, whatever its UUID or ID says.
#include <cstdint>
#include <cstdlib>

#include "computer/scrivener.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const items = computer::scrivener::items({reinterpret_cast<char const*>(data), size});
    if (!items) {
        return 0;
    }
    std::filesystem::path const project = "/project.scriv";
    for (auto const& item : *items) {
        for (auto const& document : item.documents) {
            auto const path = document.path(project);
            auto const normal = path.lexically_normal();
            auto const files = document.form == computer::scrivener::Document::Form::ByUuid ? project / "Files/Data"
                                                                                            : project / "Files/Docs";
            if (normal != path || normal.parent_path().native().rfind(files.native(), 0) != 0 ||
                normal.native().find('\0') != std::string::npos) {
                std::abort();
            }
        }
    }
    return 0;
}
