#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/service/service.h"

namespace standin {

// The access proxy and its token transfer service. The deployment's root answers the metadata
// request (HEAD with "cf-access-metadata-request"); "/guarded" lets through only requests whose
// "CF_Authorization" cookie holds a pass this area issued; "/transfer/<key>" hands a pass over,
// sealed for that key, once the test says the writer signed in (`sign_in`), and answers 404 until
// then. Tests change the records under `Service::lock()`.
class AccessArea : public Area {
public:
    void install(Service& service) override;

    static constexpr char const* transfer_path = "/transfer/";

    std::string aud = "aud-standin-0001";
    // The host the Access application guards; the service's own host unless a test changes it.
    std::string hostname = "127.0.0.1";

    // A pass (a JSON Web Token whose claims hold "exp") for a lapse instant in Unix seconds.
    std::string issue_pass(std::int64_t exp);
    // Whether the request carries, in its "CF_Authorization" cookie, a pass this area issued: what
    // the proxy asks of every request to a route behind it.
    bool admits(RecordedRequest const& request) const;
    // The writer signed in in the browser: the next transfer poll hands `token` over.
    void sign_in(std::string token) { handed = std::move(token); }

    std::optional<std::string> handed;
    std::set<std::string> issued;
    // The public keys the transfer service was polled for.
    std::vector<std::string> polled_keys;

private:
    int issued_count_ = 0;
};

}  // namespace standin
