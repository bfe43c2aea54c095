#pragma once

// A desktop of the user's own in a temporary folder: XDG data and configuration folders, a bin
// folder first on PATH for stand-in programs, no desktop session for the xdg tools to detect (so
// they take their generic paths), and the variables as they were once it goes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vorn_linux::testing {

class TemporaryDesktop {
public:
    TemporaryDesktop() : root_(std::filesystem::temp_directory_path() / ("orlith-desktop-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(root_);
        for (auto const* folder : {"data", "config", "system-data", "system-config", "bin"}) {
            std::filesystem::create_directories(root_ / folder);
        }
        set("XDG_DATA_HOME", (root_ / "data").string());
        set("XDG_CONFIG_HOME", (root_ / "config").string());
        set("XDG_DATA_DIRS", (root_ / "system-data").string());
        set("XDG_CONFIG_DIRS", (root_ / "system-config").string());
        set("PATH", (root_ / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
        // xdg-open needs a display to consider handlers; nothing answers on this one, and no
        // session bus either, so no desktop is detected.
        set("DISPLAY", ":31999");
        set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root_ / "no-bus").string());
        set("BROWSER", "false");
        for (auto const* session : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                    "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY"}) {
            set(session, std::nullopt);
        }
    }
    ~TemporaryDesktop()
    {
        for (auto const& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path const& root() const { return root_; }
    std::filesystem::path data() const { return root_ / "data"; }
    std::filesystem::path config() const { return root_ / "config"; }
    std::filesystem::path bin() const { return root_ / "bin"; }

    // A program in the bin folder: a shell script with the given body.
    std::filesystem::path add_program(std::string const& name, std::string const& body) const
    {
        auto path = bin() / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }

    // A program that records its arguments, one a line, in "<name>.args" beside it.
    std::filesystem::path add_recorder(std::string const& name) const
    {
        auto args = (bin() / (name + ".args")).string();
        return add_program(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args + ".tmp'\nmv '" + args +
                                     ".tmp' '" + args + "'");
    }

    std::optional<std::vector<std::string>> recorded(std::string const& name) const
    {
        std::ifstream in(bin() / (name + ".args"));
        if (!in) {
            return std::nullopt;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    void set(std::string const& name, std::optional<std::string> const& value)
    {
        if (!saved_.contains(name)) {
            char const* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// The file's bytes, or none.
inline std::optional<std::string> file_text(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_text(std::filesystem::path const& path, std::string const& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vorn_linux::testing
