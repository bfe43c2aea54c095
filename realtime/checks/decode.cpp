// Decoding the frames of a checks run and of an issue's fix.

#include "realtime/checks/decode.h"

#include "realtime/frame_reading.h"

namespace realtime::checks {
namespace {

// The "issue" of a "checks_issue" frame.
struct IssueFrame {
    CheckIssue issue;
};

// The answer of a fix.
struct Fixed {
    std::string suggested_fix;
};

}  // namespace
}  // namespace realtime::checks

namespace util::json {

namespace checks = realtime::checks;

template <>
struct Names<checks::OutcomeStatus> {
    static constexpr std::array<std::string_view, 4> list{"completed", "partial", "failed", "skipped"};
};
template <>
struct Schema<checks::CheckOutcome> {
    static constexpr std::string_view name = "CheckOutcome";
    static constexpr auto fields = std::tuple{
        required("check_type", &checks::CheckOutcome::check_type),
        required<Word<checks::OutcomeStatus>>("status", &checks::CheckOutcome::status),
        required("completed_steps", &checks::CheckOutcome::completed_steps),
        required("failed_steps", &checks::CheckOutcome::failed_steps),
        required("skipped_steps", &checks::CheckOutcome::skipped_steps)};
};
// "checks_run" absent is an empty list, null is refused; "issues" and "check_outcomes" take null as
// none.
template <>
struct Schema<checks::ChecksComplete> {
    static constexpr std::string_view name = "ChecksComplete";
    static constexpr auto fields = std::tuple{defaulted("checks_run", &checks::ChecksComplete::checks_run),
                                              optional("issues", &checks::ChecksComplete::issues),
                                              optional("check_outcomes", &checks::ChecksComplete::check_outcomes)};
};
template <>
struct Schema<checks::IssueFrame> {
    static constexpr std::string_view name = "IssueFrame";
    static constexpr auto fields = std::tuple{required("issue", &checks::IssueFrame::issue)};
};
template <>
struct Schema<checks::Fixed> {
    static constexpr std::string_view name = "Fixed";
    static constexpr auto fields = std::tuple{required("suggested_fix", &checks::Fixed::suggested_fix)};
};

}  // namespace util::json

namespace realtime::checks {
namespace {

constexpr frame_reading::Reporter checks_reporter{"realtime::checks", "a checks event could not be read: "};
constexpr frame_reading::Reporter fix_reporter{"realtime::checks", "a checks fix event could not be read: "};

// The landed connection task ends a checks or fix operation on a plain "error" frame as well as on
// "checks_error"; reading that frame as anything but the service's error would end the run as if
// nothing had been found.
bool is_error(std::string_view type) { return type == "checks_error" || type == "error"; }

}  // namespace

std::expected<ChecksEvent, RealtimeError> decode(std::string_view text)
{
    // A completion carries every issue: its text is parsed once.
    auto framed = frame_reading::read_framed(text);
    if (!framed) {
        return std::unexpected(checks_reporter.unreadable(framed.error().message));
    }
    if (is_error(framed->type)) {
        return std::unexpected(checks_reporter.service_error(text));
    }
    if (framed->type == "checks_issue") {
        auto frame = frame_reading::read_record<IssueFrame>(*framed, checks_reporter);
        if (!frame) {
            return std::unexpected(std::move(frame.error()));
        }
        return ChecksEvent(std::move(frame->issue));
    }
    if (framed->type == "checks_complete") {
        auto complete = frame_reading::read_record<ChecksComplete>(*framed, checks_reporter);
        if (!complete) {
            return std::unexpected(std::move(complete.error()));
        }
        return ChecksEvent(std::move(*complete));
    }
    return OtherEvent{};
}

std::expected<std::variant<std::string, Skip>, RealtimeError> decode_fix(std::string_view text)
{
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(fix_reporter.unreadable(envelope.error().message));
    }
    if (is_error(envelope->type)) {
        return std::unexpected(fix_reporter.service_error(text));
    }
    if (envelope->type != "checks_fix_complete") {
        return Skip{};
    }
    auto fixed = frame_reading::read_whole<Fixed>(text, fix_reporter);
    if (!fixed) {
        return std::unexpected(std::move(fixed.error()));
    }
    return std::move(fixed->suggested_fix);
}

}  // namespace realtime::checks
