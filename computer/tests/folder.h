/*
 * Gives a test an empty directory under the system's temporary folder and writes files into it,
 * making parent folders on the way. Its name joins the process id and a counter, so folders of one
 * process, and of test processes running side by side, stay apart.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include <unistd.h>

// A folder of its own for each test, removed after it, with the files the test writes.
namespace computer::fixtures {

class Folder {
public:
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("computer-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_++)))
    {
        // Process ids come round again, so a run that was cut short may have left a folder of this
        // name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    // A copy would remove the same directory a second time, while the other object still uses it.
    Folder(Folder const&) = delete;
    Folder& operator=(Folder const&) = delete;

    std::filesystem::path const& path() const { return path_; }

    std::filesystem::path write(std::string_view name, std::string_view bytes) const
    {
        // The name must be relative: joining an absolute one would drop path_ and write outside
        // the folder.
        auto const file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before its path is returned.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::filesystem::path write(std::string_view name, std::span<std::uint8_t const> bytes) const
    {
        return write(name, std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
    }

private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

}  // namespace computer::fixtures
