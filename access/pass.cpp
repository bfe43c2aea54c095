#include "access/pass.h"

#include <limits>

#include "api/json/reader.h"
#include "util/base64.h"

namespace access_proxy::pass {

namespace {

// The years -9999 to 9999.
constexpr std::int64_t earliest = -377705116800;
constexpr std::int64_t latest = 253402300799;

constexpr std::string_view cookie_name = "CF_Authorization";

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

util::Error PassError::to_error() const
{
    return source ? util::Error(*source).context(message()) : util::Error(message());
}

}  // namespace access_proxy::pass

template <>
struct api::json::Read<access_proxy::pass::Claims> {
    [[nodiscard]] static std::expected<access_proxy::pass::Claims, DecodeError> read(Value const& value)
    {
        Fields fields(value, "struct Claims");
        Value const exp = fields.required<Value>("exp");
        if (auto read = fields.finish(0); !read) {
            return std::unexpected(std::move(read.error()));
        }
        // Numbers beyond 64 bits read as floating point and are refused with the fractions.
        if (exp.is_number_unsigned() && exp.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            return std::unexpected(DecodeError{"invalid value: integer out of range, expected i64"});
        }
        if (!exp.is_number_integer()) {
            return std::unexpected(invalid_type(exp, "i64"));
        }
        return access_proxy::pass::Claims{exp.get<std::int64_t>()};
    }
};

namespace access_proxy::pass {

std::expected<Claims, std::string> read_claims(std::string_view json)
{
    auto value = api::json::parse(json);
    if (!value) {
        return std::unexpected(std::move(value.error().message));
    }
    auto claims = api::json::read<Claims>(*value);
    if (!claims) {
        return std::unexpected(std::move(claims.error().message));
    }
    return *claims;
}

std::expected<Pass, PassError> Pass::create(std::string token)
{
    auto const first = token.find('.');
    if (first == std::string::npos) {
        return std::unexpected(PassError{PassError::Kind::NoClaims, std::nullopt});
    }
    auto const second = token.find('.', first + 1);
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
    if (claims->exp < earliest || claims->exp > latest) {
        return std::unexpected(PassError{PassError::Kind::Expiry, "timestamp out of range"});
    }
    return Pass(std::move(token), Instant(std::chrono::seconds(claims->exp)), std::move(cookie));
}

}  // namespace access_proxy::pass
