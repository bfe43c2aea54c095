// The test binaries' logging and its check that no secret was logged.

#include "testing/log/test_log.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/log.h"
#include "util/log_capture.h"

namespace test_log {

namespace {

// Each test starts with an empty capture, so what it reads is what it logged.
class ClearCapture : public ::testing::EmptyTestEventListener {
    void OnTestStart(::testing::TestInfo const&) override { util::log::capture::clear(); }
};

// A secret carried in a URL or a form body is logged in this form, not as it is.
std::string percent_encoded(std::string_view text)
{
    std::string out;
    // Bytes are taken as unsigned, so those above 0x7F format as two hex digits: "p@ss é" becomes
    // "p%40ss%20%C3%A9".
    for (unsigned char c : text) {
        bool const unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        out += unreserved ? std::string(1, char(c)) : fmt::format("%{:02X}", c);
    }
    return out;
}

// In bytes. A shorter string could turn up by chance in lines that have nothing to do with the
// secret.
constexpr std::size_t shortest_secret = 8;

}  // namespace

// Call before the tests run, so that the listener sees each of them start. GoogleTest's listener
// list takes ownership of the `ClearCapture`.
void start()
{
    util::log::init();
    util::log::capture::start(util::log::Level::trace);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearCapture);
}

std::vector<std::string> lines_holding(std::vector<std::string_view> const& secrets)
{
    std::vector<std::string> found;
    for (auto const& record : util::log::capture::records()) {
        bool const leaks = std::ranges::any_of(secrets, [&](std::string_view secret) {
            // An empty string is found in every message, so it is skipped here; `no_secret_logged`
            // has already turned it down as too short.
            return !secret.empty() && (record.message.find(secret) != std::string::npos ||
                                       record.message.find(percent_encoded(secret)) != std::string::npos);
        });
        // A record is listed once, however many of the secrets it holds.
        if (leaks) {
            found.push_back(fmt::format("{}: {}", record.target, record.message));
        }
    }
    return found;
}

::testing::AssertionResult no_secret_logged(std::vector<std::string_view> const& secrets)
{
    // This check and the next come before the search because a capture that is off or incomplete
    // could yield no matches and pass for a log without secrets.
    if (!util::log::capture::running()) {
        return ::testing::AssertionFailure() << "the log capture is not running: the test binary's main did not start it";
    }
    if (util::log::capture::overflowed()) {
        return ::testing::AssertionFailure() << "the log capture overflowed: not every line could be searched";
    }
    for (std::string_view secret : secrets) {
        if (secret.size() < shortest_secret) {
            return ::testing::AssertionFailure()
                   << "the secret \"" << secret << "\" is too short to search the log for";
        }
    }
    // Every secret has at least 8 bytes by now, so an empty result means that no captured message
    // held one, plain or percent-encoded.
    auto const leaked = lines_holding(secrets);
    if (leaked.empty()) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << leaked.size() << " logged line(s) hold a secret:";
    for (auto const& line : leaked) {
        failure << "\n  " << line;
    }
    return failure;
}

}  // namespace test_log
