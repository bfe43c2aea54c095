#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace vorn_linux::testing {

// uim's XIM bridge as the input method server of a test's X server, with its Korean input method
// (byeoru) as its engine. A client finds it with XMODIFIERS set to `modifiers`.
//
// uim reads its list of input methods from its script folder, and switches to the client's locale
// (en_US.UTF-8), which the machine need not have built: the server gets a folder of its own that
// lists the Korean method and holds that locale.
class UimServer {
public:
    static constexpr char const* modifiers = "@im=uim";

    explicit UimServer(std::string const& display);
    ~UimServer();
    UimServer(UimServer const&) = delete;
    UimServer& operator=(UimServer const&) = delete;

    bool started() const { return pid_ > 0; }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

}  // namespace vorn_linux::testing
