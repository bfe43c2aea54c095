#pragma once

#include <memory>
#include <string_view>

#include "vorn/platform/platform.h"

namespace vorn_linux {

// Keeps the computer from idle sleep through logind's Inhibit("idle") on the system bus. logind
// answers with a file descriptor and the inhibition lasts exactly as long as a process holds it
// open, so closing it releases the inhibition, and a program that crashes never leaves the
// computer awake.
class IdleInhibitor final : public vorn::IdleSleepGuard {
public:
    // `who` names the application to the desktop, `reason` says why it stays awake. Null when no
    // system bus or no logind answers (logged): the computer may then sleep as it likes.
    static std::unique_ptr<IdleInhibitor> take(std::string_view who, std::string_view reason);
    ~IdleInhibitor() override;
    IdleInhibitor(IdleInhibitor const&) = delete;
    IdleInhibitor& operator=(IdleInhibitor const&) = delete;

private:
    explicit IdleInhibitor(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace vorn_linux
