// Reading the companion's REST replies.

#include "api/vael/replies.h"

namespace api::vael {

std::expected<Utterance, DecodeError> read_utterance(std::string_view body) { return json::read_text<Utterance>(body); }

}  // namespace api::vael

namespace util::json {

// Reading in two passes decides which fault is reported: a malformed "run" wins over a malformed
// "outcome", even when the outcome stands first in the text.
Got<vv::SavedReceipt> Codec<vv::SavedReceipt>::read(Node const& node, Source const& source)
{
    if (node.type != Node::Type::Object) {
        return std::unexpected(wrong_type(node, "struct SavedReceipt"));
    }
    vv::SavedReceipt saved;
    // These two flags only catch repeats. Neither is checked after the loop, so a reply without
    // "run" or "events" is accepted and leaves them empty.
    bool run_seen = false;
    bool events_seen = false;
    std::vector<util::json::Member const*> aside;
    for (auto const& member : node.members) {
        if (member.key == "run" || member.key == "events") {
            bool& seen = member.key == "run" ? run_seen : events_seen;
            // A repeat is refused before its value is read, so a second "run" cannot replace the
            // first.
            if (seen) {
                return std::unexpected(duplicate_field(member, source));
            }
            seen = true;
            std::optional<Fault> fault;
            if (member.key == "run") {
                auto read = Codec<std::optional<vr::Run>>::read(member.value, source);
                read ? void(saved.run = std::move(*read)) : void(fault = std::move(read.error()));
            } else {
                auto read = Codec<std::vector<vr::Event>>::read(member.value, source);
                read ? void(saved.events = std::move(*read)) : void(fault = std::move(read.error()));
            }
            if (fault) {
                return std::unexpected(std::move(*fault));
            }
        } else {
            // The pointers stay valid because `node` is not changed during the call. Unknown keys
            // land here too and are passed over in the second pass, even when repeated.
            aside.push_back(&member);
        }
    }
    bool action_seen = false;
    bool outcome_seen = false;
    bool result_seen = false;
    for (auto const* member : aside) {
        // The type of the field passed as `into` picks the reader, so one lambda serves all three
        // receipt fields. A repeat is reported at the object's end, since these fields are only
        // looked at once the object has been gone through.
        auto take = [&](bool& seen, auto& into) -> std::optional<Fault> {
            if (seen) {
                return Fault{fmt::format("duplicate field `{}`", member->key), node.end};
            }
            seen = true;
            auto read = read_set_aside<std::remove_cvref_t<decltype(into)>>(member->value, node, source);
            if (!read) {
                return std::move(read.error());
            }
            into = std::move(*read);
            return std::nullopt;
        };
        std::optional<Fault> fault;
        if (member->key == "action_id") {
            fault = take(action_seen, saved.receipt.action_id);
        } else if (member->key == "outcome") {
            fault = take(outcome_seen, saved.receipt.outcome);
        } else if (member->key == "result") {
            fault = take(result_seen, saved.receipt.result);
        }
        if (fault) {
            return std::unexpected(std::move(*fault));
        }
    }
    // The order of this list fixes which absence is reported: an empty object names "action_id",
    // and one holding only that field names "outcome".
    for (auto [seen, name] : {std::pair{action_seen, "action_id"}, std::pair{outcome_seen, "outcome"},
                              std::pair{result_seen, "result"}}) {
        if (!seen) {
            return std::unexpected(missing_field(name, node));
        }
    }
    return saved;
}

Got<vv::Dismissed> Codec<vv::Dismissed>::read(Node const& node, Source const& source)
{
    if (node.type == Node::Type::Object) {
        return vv::Dismissed{};
    }
    if (node.type == Node::Type::Array) {
        if (!node.items.empty()) {
            // An array is accepted as a record with no fields, so a single item is already too
            // many: [] passes and [1] does not.
            return std::unexpected(detail::too_long(node, 0, source));
        }
        return vv::Dismissed{};
    }
    return std::unexpected(wrong_type(node, "struct Dismissed"));
}

}  // namespace util::json
