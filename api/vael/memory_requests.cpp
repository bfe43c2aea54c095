// The requests of what the companion remembers: reading, correcting and forgetting.

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/vael/memory.h"
#include "api/record_send.h"

namespace api {

// Forgetting reads its reply through `send_unless_empty`, by the companion records' reader.
template <>
ApiResult<vael::memory::Removed> decode<vael::memory::Removed>(std::uint16_t status, std::string_view body)
{
    return decode_record<vael::memory::Removed>(status, body);
}

// The reply is an object with the single field "memories". The callback unwraps it, so callers get
// the bare list, and the list's members are touched only after ORLITH_TRY has dealt with a failed
// call.
ApiCall<std::vector<vael::memory::Memory>> Client::vael_memories(std::string_view token) const
{
    return send_record<vael::memory::Memories>(*this, addressed(*this, Method::Get, {"vael", "memories"}), token)
        .map([](ApiResult<vael::memory::Memories> listed) -> ApiResult<std::vector<vael::memory::Memory>> {
            ORLITH_TRY(listed);
            return std::move(listed->memories);
        });
}

// The body names the project even when the note holds everywhere: an empty `project_id` goes out
// as an empty string, because Correction's schema has it as a required field. A Memory read from
// the service says the same thing with an absent value, so a caller has to turn one form into the
// other.
ApiCall<vael::memory::Memory> Client::correct_vael_memory(std::string_view token, std::string_view memory,
                                                          std::string_view content, std::uint64_t revision,
                                                          std::string_view project_id) const
{
    Request request = addressed(*this, Method::Put, {"vael", "memories", memory});
    with_body(request, json::write_json(vael::memory::Correction{std::string(content), revision, std::string(project_id)}));
    // The callback owns a copy of the id, so the comparison does not depend on the caller's view
    // living as long as the call.
    return send_record<vael::memory::Memory>(*this, std::move(request), token)
        .map([asked = std::string(memory)](ApiResult<vael::memory::Memory> saved) -> ApiResult<vael::memory::Memory> {
            ORLITH_TRY(saved);
            // A reply about another note would have the settings show that note's text as this one's.
            if (saved->id != asked) {
                // The service has already answered the request at this point, so this error does
                // not mean that nothing was changed there.
                return std::unexpected(ApiError::decode(DecodeError{std::string(vael::memory::another_note)}));
            }
            return std::move(*saved);
        });
}

ApiCall<void> Client::forget_vael_memory(std::string_view token, std::string_view memory, std::uint64_t revision) const
{
    Request request = addressed(*this, Method::Delete, {"vael", "memories", memory});
    with_body(request, json::write_json(vael::memory::Forgetting{revision}));
    // The callback does not look inside the optional: a reply without a value and one read as
    // Removed both count as success.
    return send_unless_empty<vael::memory::Removed>(std::move(request), token)
        .map([](ApiResult<std::optional<vael::memory::Removed>> removed) -> ApiResult<void> {
            ORLITH_TRY(removed);
            return {};
        });
}

}  // namespace api
