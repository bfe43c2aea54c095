// The browser sign-in: the key pair, the browser link, and opening the sealed pass the transfer
// service hands back.

#include "access/sign_in.h"

#include <tuple>

#include <sodium.h>

#include "access/gate.h"
#include "access/time_limit.h"
#include "api/json/record.h"
#include "util/base64.h"
#include "util/fatal.h"
#include "util/try.h"

namespace access_proxy::sign_in {

namespace {

using Kind = SignInError::Kind;

// Detail is the short text that some messages insert; source is the underlying cause that to_error
// places beneath the message.
SignInError error(Kind kind, std::string detail = {}, std::optional<util::Error> source = std::nullopt)
{
    return SignInError{kind, std::move(detail), std::move(source)};
}

// Header values Access sends are visible ASCII.
bool visible_ascii(std::string_view value)
{
    for (unsigned char c : value) {
        if (c != '\t' && (c < 0x20 || c > 0x7E)) {
            return false;
        }
    }
    return true;
}

// A 5xx status not listed, such as 509, gives an empty phrase, and the refusal then shows the bare
// number.
std::string_view reason_phrase(std::uint16_t status)
{
    switch (status) {
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return "";
    }
}

// Whatever is wrong with the JSON, the kind is Answer, and the parser's message is kept as the
// cause.
template <typename T>
[[nodiscard]] std::expected<T, SignInError> read_json(std::string_view text)
{
    auto record = api::json::read_reply<T>(text, api::json::TextRule::every_value);
    if (!record) {
        return std::unexpected(error(Kind::Answer, {}, util::Error(record.error().message)));
    }
    return std::move(*record);
}

// Name and value are both form-encoded, so only the separators written here are bare. Adding token
// with "ab=" to an empty query gives "token=ab%3D"; adding aud with "x" then gives
// "token=ab%3D&aud=x".
void append_pair(std::string& query, std::string_view name, std::string_view value)
{
    if (!query.empty()) {
        query += '&';
    }
    util::url::append_form_encoded(query, name);
    query += '=';
    util::url::append_form_encoded(query, value);
}

}  // namespace

}  // namespace access_proxy::sign_in

template <>
struct api::json::Schema<access_proxy::sign_in::Application> {
    using R = access_proxy::sign_in::Application;
    static constexpr std::string_view name = "Application";
    static constexpr auto fields = std::tuple{required("aud", &R::aud), required("hostname", &R::hostname)};
};

template <>
struct api::json::Schema<access_proxy::sign_in::Handed> {
    static constexpr std::string_view name = "Handed";
    static constexpr auto fields = std::tuple{required("app_token", &access_proxy::sign_in::Handed::app_token)};
};

namespace access_proxy::sign_in {

// Only OtherHost, Refused and ServiceKeyLength use `detail`, so it must be filled in for those
// three.
std::string SignInError::message() const
{
    switch (kind) {
    case Kind::Unreachable: return "Cloudflare could not be reached";
    case Kind::NoApplication: return "the deployment does not say which Access application guards it";
    case Kind::OtherHost: return fmt::format("Access answered for {}, not the deployment", detail);
    case Kind::Encoding: return "Cloudflare's answer is not base64";
    case Kind::Answer: return "Cloudflare's answer is not what it sends";
    case Kind::Refused: return fmt::format("the transfer service refused (HTTP {})", detail);
    case Kind::NoServiceKey: return "the transfer service named no key of its own";
    case Kind::ServiceKeyLength: return fmt::format("the transfer service's key is {} bytes, not 32", detail);
    case Kind::Address: return "an address of Cloudflare's is not a URL";
    case Kind::Truncated: return "the sealed pass is too short";
    case Kind::Sealed: return "the sealed pass did not open";
    case Kind::TimedOut: return "the writer did not sign in in time";
    case Kind::Pass: return "Access handed over no pass";
    }
    return {};
}

util::Error SignInError::to_error() const
{
    return source ? util::Error::wrap(*source, message()) : util::Error(message());
}

// The application is described in the second dot-separated piece of the header value, as base64url
// JSON. A missing header, an unprintable one and one without a dot all mean the same to the writer
// and give NoApplication; a piece that is present but unreadable gives Encoding or Answer.
std::expected<Application, SignInError> read_metadata(std::optional<std::string> const& header)
{
    if (!header || !visible_ascii(*header)) {
        return std::unexpected(error(Kind::NoApplication));
    }
    auto const first = header->find('.');
    if (first == std::string::npos) {
        return std::unexpected(error(Kind::NoApplication));
    }
    auto const second = header->find('.', first + 1);
    // The length leaves out both dots: in "h.body.s" they are at 1 and 6, so 6 - 1 - 1 = 4
    // characters are taken. Without a second dot the piece runs to the end of the header.
    std::string_view const piece = std::string_view(*header).substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    auto decoded = util::base64::decode(piece, util::base64::Form::UrlSafeNoPadding);
    if (!decoded) {
        return std::unexpected(error(Kind::Encoding, {}, util::Error(decoded.error().message())));
    }
    return read_json<Application>(std::string_view(reinterpret_cast<char const*>(decoded->data()), decoded->size()));
}

// The bytes are only viewed during the read. The record must own its text, because open wipes the
// plaintext straight afterwards.
std::expected<Handed, SignInError> read_handed(std::span<std::uint8_t const> plaintext)
{
    return read_json<Handed>(std::string_view(reinterpret_cast<char const*>(plaintext.data()), plaintext.size()));
}

SignIn::SignIn(api::Url link, api::Url transfer, std::array<std::uint8_t, 32> secret, std::string public_key_text)
    : link_(std::move(link)), transfer_(std::move(transfer)), secret_(secret), public_key_text_(std::move(public_key_text))
{
    // The parameter is this constructor's own copy of the key and is wiped once the member has
    // been filled. The caller's array is a separate copy that the caller has to wipe.
    sodium_memzero(secret.data(), secret.size());
}

SignIn::SignIn(SignIn&& other) noexcept
    : link_(std::move(other.link_)),
      transfer_(std::move(other.transfer_)),
      secret_(other.secret_),
      public_key_text_(std::move(other.public_key_text_))
{
    // Moving an array copies its bytes, so without this the source object would go on holding the
    // key.
    sodium_memzero(other.secret_.data(), other.secret_.size());
}

// sodium_memzero is used because an ordinary fill of memory about to be released may be removed by
// the optimiser.
SignIn::~SignIn() { sodium_memzero(secret_.data(), secret_.size()); }

// A fresh key pair is made for each sign-in. The public half goes into both the browser link and
// the transfer address, which is how the two meet, while the secret half stays in the SignIn to
// open the sealed pass later.
api::Call<std::expected<SignIn, SignInError>> SignIn::start(api::Url const& deployment, api::HttpClient const& http,
                                                            api::Url const& transfer_base)
{
    using Result = std::expected<SignIn, SignInError>;
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure and repeated sign-ins pass.
    if (sodium_init() < 0) {
        util::fatal("libsodium could not start");
    }
    std::array<std::uint8_t, 32> secret{};
    randombytes_buf(secret.data(), secret.size());
    // Clamped as X25519 wants it (RFC 7748).
    secret[0] &= 248;
    // The top bit is cleared and the next one set: a last byte of 0x00 becomes 0x40, and 0xFF
    // becomes 0x7F.
    secret[31] &= 127;
    secret[31] |= 64;

    // An unusable transfer base is refused before any request goes out. The guard that wipes the
    // key exists only inside the reply handler, so this path wipes by hand.
    if (!transfer_base.can_be_base()) {
        sodium_memzero(secret.data(), secret.size());
        return api::Call<Result>::ready(std::unexpected(error(Kind::Address, {}, util::Error("cannot be a base"))));
    }
    // Only a reply header is wanted, so HEAD spares fetching the page itself.
    api::Request request(api::Method::Head, deployment);
    request.header("cf-access-metadata-request", "true");
    return http.execute(std::move(request))
        .map([deployment, transfer_base, secret](api::HttpResult reply) mutable -> Result {
            // Wipes the handler's captured key on each return. On success the SignIn in the return
            // value has taken its copy before this destructor runs. The handler is mutable so that
            // the captured array can be overwritten.
            struct Wipe {
                std::array<std::uint8_t, 32>& bytes;
                ~Wipe() { sodium_memzero(bytes.data(), bytes.size()); }
            } wipe{secret};
            if (!reply) {
                return std::unexpected(error(Kind::Unreachable, {}, util::Error(reply.error().message)));
            }
            auto application = read_metadata(reply->header_value("cf-access-metadata"));
            ORLITH_TRY(application);
            // The names must match exactly; otherwise the writer would be signing in to an
            // application that guards some other host. The name received goes into the message.
            if (application->hostname != deployment.host()) {
                return std::unexpected(error(Kind::OtherHost, application->hostname));
            }
            std::vector<std::uint8_t> public_key(crypto_scalarmult_BYTES);
            crypto_scalarmult_base(public_key.data(), secret.data());
            // The 32 key bytes make 44 characters, the last of them '=' padding. The same text
            // serves the return address, the link and the transfer address, so the three cannot
            // differ.
            std::string const key_text = util::base64::encode(public_key, util::base64::Form::UrlSafe);

            // This query is encoded here and encoded once more when the whole return address
            // becomes the value of redirect_url, which keeps its '&' and '=' from being read as
            // parts of the outer query.
            std::string return_query;
            append_pair(return_query, "token", key_text);
            append_pair(return_query, "aud", application->aud);
            api::Url const return_address = deployment.with_query(return_query);

            std::string query;
            append_pair(query, "token", key_text);
            append_pair(query, "aud", application->aud);
            append_pair(query, "redirect_url", return_address.text());
            append_pair(query, "send_org_token", "true");
            append_pair(query, "edge_token_transfer", "true");
            append_pair(query, "close_interstitial", "true");
            // Path and query of the deployment URL are both replaced, and the finished text is
            // parsed again so that a malformed link becomes an Address error.
            auto link = api::Url::parse(deployment.with_path("/cdn-cgi/access/cli").with_query(query).text());
            if (!link) {
                return std::unexpected(error(Kind::Address, {}, util::Error("the browser link does not parse")));
            }
            // Strip a fragment the deployment URL may carry.
            if (auto fragment = link->fragment()) {
                link = api::Url::parse(link->text().substr(0, link->text().size() - fragment->size() - 1));
            }
            // The key is appended with no separator, so the base path has to end in a slash:
            // "/transfer/" gives "/transfer/" and the key, whereas "/transfer" would run into it.
            std::string path(transfer_base.path());
            path += key_text;
            api::Url transfer = transfer_base.with_path(path);
            return SignIn(std::move(*link), std::move(transfer), secret, key_text);
        });
}

// The sealed bytes are a 24-byte nonce, then a 16-byte tag, then the encrypted JSON. From 100
// bytes, 76 are the box and 60 the plaintext.
std::expected<pass::Pass, SignInError> SignIn::open(std::span<std::uint8_t const> sealed,
                                                    std::span<std::uint8_t const, 32> service_key) const
{
    if (sealed.size() < crypto_box_NONCEBYTES) {
        return std::unexpected(error(Kind::Truncated));
    }
    auto const nonce = sealed.first(crypto_box_NONCEBYTES);
    auto const box = sealed.subspan(crypto_box_NONCEBYTES);
    // Checked before the subtraction below, which is unsigned and would wrap to a huge size for a
    // box shorter than its tag.
    if (box.size() < crypto_box_MACBYTES) {
        return std::unexpected(error(Kind::Sealed, {}, util::Error("the box has no room for its tag")));
    }
    std::vector<std::uint8_t> plaintext(box.size() - crypto_box_MACBYTES);
    // crypto_box_open_easy agrees the key (X25519, then HSalsa20) and checks the Poly1305 tag in
    // constant time before it decrypts anything.
    if (crypto_box_open_easy(plaintext.data(), box.data(), box.size(), nonce.data(), service_key.data(), secret_.data()) != 0) {
        return std::unexpected(error(Kind::Sealed, {}, util::Error("the box did not open")));
    }
    auto handed = read_handed(plaintext);
    // The wipe stands before the error check, because ORLITH_TRY returns early on a bad record and
    // the plaintext would otherwise be left in memory.
    sodium_memzero(plaintext.data(), plaintext.size());
    ORLITH_TRY(handed);
    auto made = pass::Pass::create(std::move(handed->app_token));
    // A token that opened but cannot become a pass is reported as Pass, with the PassError's text
    // as the cause.
    if (!made) {
        return std::unexpected(error(Kind::Pass, {}, made.error().to_error()));
    }
    return std::move(*made);
}

namespace {

using Collected = std::expected<pass::Pass, SignInError>;

// One reply of the transfer service: the pass, or none when the poll goes on.
std::optional<Collected> read_transfer_reply(SignIn const& sign_in, api::Response const& reply)
{
    // A server error ends the collection at once, with a detail such as "503 Service Unavailable".
    // Any other status but 200 gives no outcome, and the caller polls again.
    if (reply.status >= 500 && reply.status <= 599) {
        std::string_view const phrase = reason_phrase(reply.status);
        return Collected(std::unexpected(error(Kind::Refused, phrase.empty() ? fmt::format("{}", reply.status)
                                                                             : fmt::format("{} {}", reply.status, phrase))));
    }
    if (reply.status != 200) {
        return std::nullopt;
    }
    auto const key_text = reply.header_value("service-public-key");
    if (!key_text || !visible_ascii(*key_text)) {
        return Collected(std::unexpected(error(Kind::NoServiceKey)));
    }
    // The two encodings differ: the service's key in the header is URL-safe base64, the sealed
    // pass in the body is standard base64. Both are decoded strictly, so swapping the forms would
    // refuse valid replies.
    auto key = util::base64::decode(*key_text, util::base64::Form::UrlSafe);
    if (!key) {
        return Collected(std::unexpected(error(Kind::Encoding, {}, util::Error(key.error().message()))));
    }
    // The fixed-size span built below does not check its length, so a shorter key would let it
    // reach past the end of the buffer.
    if (key->size() != 32) {
        return Collected(std::unexpected(error(Kind::ServiceKeyLength, fmt::format("{}", key->size()))));
    }
    auto sealed = util::base64::decode(reply.body, util::base64::Form::Standard);
    if (!sealed) {
        return Collected(std::unexpected(error(Kind::Encoding, {}, util::Error(sealed.error().message()))));
    }
    return sign_in.open(*sealed, std::span<std::uint8_t const, 32>(key->data(), 32));
}

// Holds all that one collection needs between replies, including the SignIn with its secret key,
// which is wiped when the collection is destroyed. It must be made through make_shared because
// poll calls shared_from_this.
struct Collection : std::enable_shared_from_this<Collection> {
    Collection(SignIn sign_in, api::HttpClient http, std::chrono::milliseconds limit)
        : sign_in(std::move(sign_in)), http(std::move(http)), limit(limit)
    {
    }

    void poll()
    {
        if (done.aborted()) {
            return;
        }
        // The count is checked before a request is sent, so exactly transfer_attempts requests can
        // go out. Timeouts and inconclusive replies use up attempts alike.
        if (attempts == transfer_attempts) {
            done.complete(std::unexpected(error(Kind::TimedOut)));
            return;
        }
        ++attempts;
        auto call = within(http, api::Request(api::Method::Get, sign_in.transfer()), limit);
        auto holder = std::make_shared<api::Call<std::optional<api::HttpResult>>>(std::move(call));
        // Dropping the collection abandons the poll in flight.
        done.keep(holder);
        // An empty optional means the time limit passed and leads to another poll; a reply holding
        // an error is a network failure and ends the collection. The captured pointer keeps the
        // object alive until the reply is handled.
        holder->on_done([self = shared_from_this()](std::optional<api::HttpResult> reply) {
            if (!reply) {
                self->poll();  // the poll's time ran out: the writer has not signed in yet
                return;
            }
            if (!*reply) {
                self->done.complete(std::unexpected(error(Kind::Unreachable, {}, util::Error(reply->error().message))));
                return;
            }
            if (auto outcome = read_transfer_reply(self->sign_in, **reply)) {
                self->done.complete(std::move(*outcome));
                return;
            }
            self->poll();
        });
    }

    SignIn sign_in;
    api::HttpClient http;
    std::chrono::milliseconds limit;
    int attempts = 0;
    api::Completer<Collected> done;
};

}  // namespace

// The SignIn is taken by value and moved into the collection, so the caller gives up the key and
// needs to keep only the returned call.
api::Call<Collected> SignIn::collect(SignIn sign_in, api::HttpClient const& http, std::chrono::milliseconds limit)
{
    auto collection = std::make_shared<Collection>(std::move(sign_in), http, limit);
    auto call = collection->done.call();
    collection->poll();
    return call;
}

}  // namespace access_proxy::sign_in

namespace access_proxy {

// Defined here and not with the gate's other methods because gate.h only forward-declares SignIn,
// and its full type is needed to start one.
api::Call<std::expected<sign_in::SignIn, sign_in::SignInError>> Gate::sign_in(api::HttpClient const& http,
                                                                              api::Url const& transfer_base) const
{
    return sign_in::SignIn::start(deployment_, http, transfer_base);
}

}  // namespace access_proxy
