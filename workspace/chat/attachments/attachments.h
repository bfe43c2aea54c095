#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "realtime/chat/request.h"
#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "workspace/chat/attachments/read_file.h"

// What the composer keeps for the next message: the files read and accepted, the page quotes, the
// lines of what failed, and the one pick-or-read under way. Files and quotes draw their ids from
// one counter, so the ids also tell the order in which they came.
namespace workspace::chat::attachments {

struct Attachment {
    std::uint64_t id = 0;
    ReadFile file;
};

struct Quote {
    util::SharedString text;
    std::uint64_t id = 0;
    std::uint32_t page = 0;
};

struct Attaching {
    // Dropping it cancels the pick and the read.
    vorn::Task<void> task;
    // False while the file chooser is up, true once files are being read.
    bool reading = false;
};

// A message and its attachments at or over this many bytes as sent are refused.
inline constexpr std::uint64_t upload_limit = 33'554'432;

inline constexpr std::string_view too_large_message =
    "This message and its attachments are too large. The combined upload limit is 32 MiB including encoded files. "
    "Remove a file or use smaller attachments, then try again.";

struct Attachments {
    std::vector<Attachment> files;
    std::vector<Quote> quotes;
    std::vector<util::SharedString> errors;
    std::optional<Attaching> attaching;
    std::uint64_t next_id = 0;

    // One batch of reads, in order: failures become error lines, files take the next ids.
    void add(std::vector<std::expected<ReadFile, std::string>> results);
    // Adds the quote when `text` trimmed of white space is not empty; false when nothing was left.
    bool quote(std::string_view text, std::uint32_t page);
    // The file or quote with `id`; an id not present changes nothing.
    void remove(std::uint64_t id);
    std::vector<realtime::chat::ContextItem> context_items() const;

    bool reading() const { return attaching && attaching->reading; }
};

// The card's size line: "512 B", "1.50 KB", "12.35 MB".
std::string size_text(std::uint64_t bytes);

// The bytes `request` will take as sent once `files` are put in it encoded, computed without
// encoding anything: its compact JSON with empty file contents, plus each file's Base64 length.
std::uint64_t upload_estimate(realtime::chat::ChatRequest const& request, std::vector<Attachment> const& files);

// The files as a request carries them, encoded on a background thread: their Base64 is large.
vorn::Task<std::vector<realtime::chat::ChatFile>> encoded(vorn::BackgroundExecutor const& executor, std::vector<Attachment> files);

}  // namespace workspace::chat::attachments
