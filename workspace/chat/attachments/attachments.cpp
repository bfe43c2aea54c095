// The files and quotes kept for the next chat message.

#include "workspace/chat/attachments/attachments.h"

#include <algorithm>

#include <fmt/format.h>

#include "api/json/record.h"
#include "util/utf8.h"
#include "workspace/chat/attachments/file_types.h"

namespace workspace::chat::attachments {

// Keeps the composer's files, quotes and error lines, and prepares them for a chat request. Files
// and quotes take their ids from next_id, which only grows here, so an id is not handed out again
// after a removal. Quotes go into a request through context_items, while files can be weighed by
// upload_estimate without encoding and are turned into request files by encoded.
void Attachments::add(std::vector<std::expected<ReadFile, std::string>> results)
{
    for (auto& result : results) {
        if (!result) {
            errors.emplace_back(result.error());
            continue;
        }
        files.push_back({next_id++, std::move(*result)});
    }
}

bool Attachments::quote(std::string_view text, std::uint32_t page)
{
    std::string_view const trimmed = util::utf8::trim_white_space(text);
    if (trimmed.empty()) {
        return false;
    }
    quotes.push_back({util::SharedString(trimmed), next_id++, page});
    return true;
}

// Both lists are searched with the one id; since they share a counter, at most one entry goes.
void Attachments::remove(std::uint64_t id)
{
    std::erase_if(files, [id](Attachment const& file) { return file.id == id; });
    std::erase_if(quotes, [id](Quote const& quote) { return quote.id == id; });
}

std::vector<realtime::chat::ContextItem> Attachments::context_items() const
{
    std::vector<realtime::chat::ContextItem> items;
    items.reserve(quotes.size());
    for (Quote const& quote : quotes) {
        items.push_back({std::string(quote.text.view()), quote.page});
    }
    return items;
}

std::string size_text(std::uint64_t bytes)
{
    // The unit changes exactly at the boundary: 1023 gives "1023 B" and 1024 gives "1.00 KB".
    if (bytes < 1024) {
        return fmt::format("{} B", bytes);
    }
    if (bytes < mebibyte) {
        return fmt::format("{:.2f} KB", double(bytes) / 1024.0);
    }
    return fmt::format("{:.2f} MB", double(bytes) / double(mebibyte));
}

std::uint64_t upload_estimate(realtime::chat::ChatRequest const& request, std::vector<Attachment> const& files)
{
    realtime::chat::ChatRequest placeholders = request;
    // Files already in the request are left out of the sum, as `files` stands in for them.
    placeholders.files.clear();
    std::uint64_t encoded = 0;
    for (Attachment const& file : files) {
        // Name and type are real, so the JSON's size includes them with their escaping; only the
        // contents are empty.
        placeholders.files.push_back({std::string(file.file.name.view()), std::string(file.file.mime), {}});
        // Base64 writes four characters for each three bytes begun: 3 bytes take 4, and 4 bytes
        // take 4 * (6 / 3) = 8.
        encoded += 4 * ((file.file.size() + 2) / 3);
    }
    auto const body = api::json::write_json(placeholders);
    return (body ? body->size() : 0) + encoded;
}

// The job owns its files, so later changes to the composer's list do not reach it.
vorn::Task<std::vector<realtime::chat::ChatFile>> encoded(vorn::BackgroundExecutor const& executor, std::vector<Attachment> files)
{
    return executor.spawn([files = std::move(files)]() -> vorn::Task<std::vector<realtime::chat::ChatFile>> {
        std::vector<realtime::chat::ChatFile> out;
        out.reserve(files.size());
        for (Attachment const& file : files) {
            out.push_back(file.file.encode());
        }
        co_return out;
    });
}

}  // namespace workspace::chat::attachments
