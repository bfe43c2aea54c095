// Reading an Access token's lapse from its claims and making the cookie the guarded requests carry.

#include "access/pass.h"

#include <limits>
#include <tuple>

#include "api/json/record.h"
#include "util/base64.h"

namespace access_proxy::pass {

namespace {

// The years -9999 to 9999.
constexpr std::int64_t earliest = -377705116800;
// Both ends are allowed: create accepts 253402300799, the last second of the year 9999, and
// refuses 253402300800.
constexpr std::int64_t latest = 253402300799;

constexpr std::string_view cookie_name = "CF_Authorization";

// Control characters and DEL are refused, so a token with a line break cannot start a second
// header line. The parameter is unsigned so that bytes from 0x80 up compare as 128 to 255 and not
// as negative numbers.
bool cookie_byte(unsigned char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E) || c >= 0x80; }

}  // namespace

std::string PassError::message() const
{
    switch (kind) {
    case Kind::NoClaims:
        return "the token has no claims";
    case Kind::Encoding:
        return "the token's claims are not base64url";
    case Kind::Claims:
        return "the token's claims do not say when it lapses";
    case Kind::Expiry:
        return "the token lapses at no time Orlith knows";
    case Kind::Cookie:
        return "the token cannot be sent as a cookie";
    }
    return {};
}

// The source, when there is one, becomes the inner cause and message() the text around it.
// NoClaims has no source and stands alone.
util::Error PassError::to_error() const
{
    return source ? util::Error(*source).context(message()) : util::Error(message());
}

}  // namespace access_proxy::pass

namespace util::json {

namespace pass_wire {

// The lapse time: a whole number of i64's range, one past it told apart from the other faults.
struct Expiry {
    // 9223372036854775808 is one past the signed range and gets the fault made here, while
    // 9223372036854775807 goes on to the ordinary codec. So do negative numbers and values that
    // are not numbers, which keep that codec's own faults.
    [[nodiscard]] static Got<std::int64_t> read(Node const& node, Source const& source)
    {
        if (node.type == Node::Type::Number && !node.text.starts_with('-')) {
            auto const whole = node.as_unsigned();
            if (whole && *whole > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
                return std::unexpected(Fault{"invalid value: integer out of range, expected i64", node.end});
            }
        }
        return Codec<std::int64_t>::read(node, source);
    }
};

}  // namespace pass_wire

template <>
struct Schema<access_proxy::pass::Claims> {
    static constexpr std::string_view name = "Claims";
    static constexpr auto fields = std::tuple{required<pass_wire::Expiry>("exp", &access_proxy::pass::Claims::exp)};
};

}  // namespace util::json

namespace access_proxy::pass {

std::expected<Claims, std::string> read_claims(std::string_view json)
{
    auto claims = api::json::read_reply<Claims>(json, api::json::TextRule::every_value);
    if (!claims) {
        return std::unexpected(std::move(claims.error().message));
    }
    return *claims;
}

// The checks run in a fixed order and the first failure is reported, so a token with both a bad
// byte and an impossible time reports Cookie. A lapsed token still becomes a pass; callers ask
// lets_through.
std::expected<Pass, PassError> Pass::create(std::string token)
{
    auto const first = token.find('.');
    if (first == std::string::npos) {
        return std::unexpected(PassError{PassError::Kind::NoClaims, std::nullopt});
    }
    auto const second = token.find('.', first + 1);
    // For "aa.bb.cc" the dots are at 2 and 5, so the piece starts at 3 and is 5 - 2 - 1 = 2 long:
    // "bb". Without a second dot it runs to the end. The piece is a view into `token`, which must
    // stay unmoved until decoding is done.
    std::string_view const piece = std::string_view(token).substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    auto decoded = util::base64::decode(piece, util::base64::Form::UrlSafeNoPadding);
    if (!decoded) {
        return std::unexpected(PassError{PassError::Kind::Encoding, decoded.error().message()});
    }
    auto claims = read_claims(std::string_view(reinterpret_cast<char const*>(decoded->data()), decoded->size()));
    if (!claims) {
        return std::unexpected(PassError{PassError::Kind::Claims, std::move(claims.error())});
    }
    std::string cookie = fmt::format("{}={}", cookie_name, token);
    for (unsigned char c : cookie) {
        if (!cookie_byte(c)) {
            return std::unexpected(PassError{PassError::Kind::Cookie, "failed to parse header value"});
        }
    }
    // The range is checked before the number is turned into an Instant, so each pass holds a time
    // within the two limits.
    if (claims->exp < earliest || claims->exp > latest) {
        return std::unexpected(PassError{PassError::Kind::Expiry, "timestamp out of range"});
    }
    return Pass(std::move(token), Instant(std::chrono::seconds(claims->exp)), std::move(cookie));
}

}  // namespace access_proxy::pass
