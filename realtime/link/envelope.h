#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api/error.h"
#include "realtime/error.h"

// The first reading of every incoming realtime frame, and the service's error record.
namespace realtime::link {

// A string read from a JSON string value, its escapes resolved.
using Text = std::string;

struct Envelope {
    Text type;
    std::optional<Text> operation_id;
};

// Reads one JSON object (only whitespace may follow it) in one pass: the first "type" (a string,
// required) and the first string "operation_id" (a null leaves it open) count; every other key and
// every later occurrence is skipped without building its value. Failures name the expectation
// "an event", or "a string" for a "type" of another JSON type.
[[nodiscard]] std::expected<Envelope, api::DecodeError> read_envelope(std::string_view text);

// Reads the top-level "code", "message" and optional "request_id" of an error frame; other keys are
// skipped, a field given twice or of another JSON type fails ("struct ServiceError").
[[nodiscard]] std::expected<ServiceError, api::DecodeError> read_service_error(std::string_view text);

}  // namespace realtime::link
