#pragma once

#include <string>

// The small authenticated requests of the account area: e-mail change, security, feedback and the
// grants that open the two channels.
namespace api::email_change {

struct SendReply {
    bool sent = false;
};

struct VerifyReply {
    std::string email;  // the account's address after the change
};

}  // namespace api::email_change

namespace api::security {

struct StatusReply {
    std::string status;
};

struct DeletionReply {
    std::string request_id;
};

}  // namespace api::security

namespace api::feedback {

struct Feedback {
    std::string message;
    std::string source_url;
    std::string user_agent;
    std::string app_area;
};

struct FeedbackReply {
    std::string id;
};

}  // namespace api::feedback

namespace api::collaboration_grants {

enum class CollaborationRole { Owner, Editor, Viewer };

// The grant is a credential: it goes only to the channel that asked for it.
struct GrantReply {
    std::string grant;
    CollaborationRole role = CollaborationRole::Viewer;
    friend bool operator==(GrantReply const&, GrantReply const&) = default;
};

}  // namespace api::collaboration_grants

namespace api::realtime_tickets {

struct TicketReply {
    std::string grant;
};

}  // namespace api::realtime_tickets
