// Any path names the companion might hand the import dialog, against one import's scratch folder
// holding a file, a folder, and links that point out of it: whatever passes is a regular file
// strictly inside the folder once every link is resolved, and the file outside is never reached.
// The input is the folder's name, a newline, then the path.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "workspace/transfers/import/scratch.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    Scratch()
    {
        fs::create_directories(folder / "inner");
        fs::create_directories(outside);
        std::ofstream(folder / "draft.md") << "words";
        std::ofstream(folder / "inner" / "notes.txt") << "words";
        std::ofstream(outside / "secret.txt") << "secret";
        std::error_code ignored;
        fs::create_symlink(outside / "secret.txt", folder / "out.txt", ignored);
        fs::create_directory_symlink(outside, folder / "out", ignored);
        real_folder = fs::canonical(folder);
    }
    fs::path const folder = workspace::transfers::import_::scratch_root() / "0f8e2b8c-3c1a-4d5e-9f60-7a1b2c3d4e5f";
    fs::path const outside = workspace::transfers::import_::scratch_root() / "outside-of-the-import";
    fs::path real_folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static Scratch const scratch;
    std::string const input(reinterpret_cast<char const*>(data), size);
    auto const newline = input.find('\n');
    fs::path const folder = newline == std::string::npos ? scratch.folder : fs::path(input.substr(0, newline));
    std::string const name = newline == std::string::npos ? input : input.substr(newline + 1);
    // A name after "+" is read inside the folder, where the links are.
    fs::path const path = name.starts_with('+') ? scratch.folder / name.substr(1) : fs::path(name);
    auto const checked = workspace::transfers::import_::inside_scratch(folder, path);
    if (!checked) {
        return 0;
    }
    auto const [outer, inner] = std::mismatch(scratch.real_folder.begin(), scratch.real_folder.end(), checked->begin(), checked->end());
    if (outer != scratch.real_folder.end() || inner == checked->end() || !fs::is_regular_file(*checked) ||
        checked->filename() == "secret.txt") {
        __builtin_trap();
    }
    return 0;
}
