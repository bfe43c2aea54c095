// The client's endpoints, requests and TLS contexts.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "api/client.h"
#include "api/tests/support.h"

namespace {

using api::testing_support::offline_client;

// A segment is data, not path syntax: whatever it contains must stay within one step of the path,
// and the base's own path, query and fragment must be kept.
TEST(Client, EndpointEncodesEachSegmentAsOne)
{
    struct Case {
        std::string_view base;
        std::vector<std::string_view> segments;
        std::string_view url;
    };
    // One trailing slash on the base is absorbed, while of two the first remains. Dot segments are
    // dropped and do not climb, so projects, "..", x gives projects/x. A percent sign is encoded
    // itself, which turns %2e%2e into %252e%252e instead of letting it decode to dots. An empty
    // segment leaves a closing slash, and é becomes its two UTF-8 bytes.
    Case const cases[] = {
        {"https://s.example/api/v1", {"me", "profile"}, "https://s.example/api/v1/me/profile"},
        {"https://s.example/api/v1/", {"me", "profile"}, "https://s.example/api/v1/me/profile"},
        {"https://s.example/api/v1/", {"me"}, "https://s.example/api/v1/me"},
        {"https://s.example/", {"pages"}, "https://s.example/pages"},
        {"https://s.example/api/v1", {}, "https://s.example/api/v1"},
        {"https://s.example/api/v1//", {"x"}, "https://s.example/api/v1//x"},
        {"https://s.example/api/v1", {"projects", "..", "x"}, "https://s.example/api/v1/projects/x"},
        {"https://s.example/api/v1", {".", "me"}, "https://s.example/api/v1/me"},
        {"https://s.example/api/v1", {"projects", "a/b"}, "https://s.example/api/v1/projects/a%2Fb"},
        {"https://s.example/api/v1", {"50%"}, "https://s.example/api/v1/50%25"},
        {"https://s.example/api/v1", {"why?"}, "https://s.example/api/v1/why%3F"},
        {"https://s.example/api/v1", {"a#b", "c\\d", "e f"}, "https://s.example/api/v1/a%23b/c%5Cd/e%20f"},
        {"https://s.example/api/v1", {"é"}, "https://s.example/api/v1/%C3%A9"},
        {"https://s.example/api/v1", {"%2e%2e"}, "https://s.example/api/v1/%252e%252e"},
        {"https://s.example/api/v1", {"share-links", ""}, "https://s.example/api/v1/share-links/"},
        {"https://s.example/api/v1?k=v#f", {"me"}, "https://s.example/api/v1/me?k=v#f"},
    };
    for (auto const& c : cases) {
        auto const client = offline_client(c.base);
        EXPECT_EQ(client.endpoint(c.segments).text(), c.url) << c.base;
    }
}

// The scheme alone decides, so a plain http address on the loopback is accepted and a well-formed
// wss one is not.
TEST(Client, AcceptsOnlyHttpBases)
{
    auto runtime = api::IoRuntime::start(1);
    // Built once and handed to each case, as only the base address differs between them.
    auto http = api::http_client_builder().value().build(runtime).value();
    struct Case {
        std::string_view base;
        bool accepted;
    };
    // The upper-case HTTPS passes because schemes compare without regard to case.
    Case const cases[] = {
        {"https://s.example/api/v1", true},
        {"HTTPS://s.example/api/v1", true},
        {"http://127.0.0.1:8080/api/v1", true},
        {"ftp://s.example/api/v1", false},
        {"mailto:writer@example.com", false},
        {"wss://s.example/api/v1", false},
    };
    for (auto const& c : cases) {
        // The parse result is dereferenced unchecked, so a base added to the table must be a valid
        // URL, even when it is meant to be refused.
        auto client = api::Client::create(http, *api::Url::parse(c.base));
        EXPECT_EQ(client.has_value(), c.accepted) << c.base;
        if (!client) {
            // The message quotes the address in its parsed form, which need not be spelled like
            // the table's text.
            EXPECT_EQ(client.error().message(), fmt::format("{} is not an HTTP URL", api::Url::parse(c.base)->text()));
        }
    }
}

TEST(Tls, BuildsTheFixedConfiguration)
{
    auto config = api::tls({"h2", "http/1.1"});
    ASSERT_TRUE(config);
    // The order counts: ALPN lists protocols by preference, so h2 is offered ahead of http/1.1.
    EXPECT_EQ(config->alpn(), (std::vector<std::string>{"h2", "http/1.1"}));
    // ALPN does not allow an empty protocol name, so the configuration is refused when built
    // instead of failing at a handshake.
    EXPECT_FALSE(api::tls({""}));
    auto builder = api::http_client_builder();
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->tls_config().alpn(), (std::vector<std::string>{"h2", "http/1.1"}));
}

// The system's roots are read once for the places the environment names: every context that comes
// with an empty store shares that one store. A context that already holds roots of its own keeps
// its store, as before.
TEST(Tls, OurContextsShareOneStoreOfRootsAndAContextWithRootsKeepsItsOwn)
{
    auto config = api::tls({"http/1.1"});
    ASSERT_TRUE(config);
    using Context = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;
    Context first(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    Context second(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    ASSERT_TRUE(config->apply(first.get()));
    ASSERT_TRUE(config->apply(second.get()));
    // Compares the pointers and not the contents: two stores with equal roots would not satisfy
    // this.
    EXPECT_EQ(SSL_CTX_get_cert_store(first.get()), SSL_CTX_get_cert_store(second.get()));

    // A key and certificate made on the spot, so that the test needs no file and can recognise
    // this one root later.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> root(X509_new(), &X509_free);
    ASSERT_TRUE(key && root);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(root.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<unsigned char const*>("A root of its own"), -1, -1, 0);
    // Issuer equal to subject, together with signing by its own key, makes the certificate
    // self-signed, as a root is.
    X509_set_issuer_name(root.get(), X509_get_subject_name(root.get()));
    X509_gmtime_adj(X509_getm_notBefore(root.get()), 0);
    // Valid for 3600 seconds from now, which is ample for one run.
    X509_gmtime_adj(X509_getm_notAfter(root.get()), 3600);
    X509_set_pubkey(root.get(), key.get());
    // Signing comes last because the signature covers the names, dates and key set above. The
    // function returns the signature's size, or 0 on failure.
    ASSERT_GT(X509_sign(root.get(), key.get(), EVP_sha256()), 0);
    Context library(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    // A borrowed pointer: the context still owns the store, so it must not be freed here.
    X509_STORE* own = SSL_CTX_get_cert_store(library.get());
    // The store takes its own reference to the certificate, so the root stays usable below and is
    // still released by its owner. Holding one entry is what makes this context differ from the
    // fresh ones above.
    ASSERT_EQ(X509_STORE_add_cert(own, root.get()), 1);
    ASSERT_TRUE(config->apply(library.get()));
    EXPECT_EQ(SSL_CTX_get_cert_store(library.get()), own);
    EXPECT_NE(own, SSL_CTX_get_cert_store(first.get()));

    // A process that points SSL_CERT_FILE elsewhere once its first contexts are made (as the
    // stand-in's authority does) trusts what it names from the next context on.
    auto const bundle = std::filesystem::temp_directory_path() / fmt::format("orlith-roots-{}.pem", getpid());
    {
        // The inner block closes the file before the configuration reads it; until then the
        // certificate could still sit in the stream's buffer.
        std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(bundle.c_str(), "w"), &std::fclose);
        ASSERT_TRUE(file);
        ASSERT_EQ(PEM_write_X509(file.get(), root.get()), 1);
    }
    char const* earlier = std::getenv("SSL_CERT_FILE");
    // Copied because setenv may invalidate the pointer getenv returned. The optional also keeps a
    // variable that was unset apart from one that was set but empty.
    std::optional<std::string> const kept = earlier ? std::optional<std::string>(earlier) : std::nullopt;
    ::setenv("SSL_CERT_FILE", bundle.c_str(), 1);
    Context later(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    // The result is only stored here. An assertion at this point would leave the test on failure
    // with the environment still changed and the bundle still on disk.
    auto const applied = config->apply(later.get());
    // Put back as it was, or removed if it was unset, since later tests in the process read the
    // same variable.
    if (kept) {
        ::setenv("SSL_CERT_FILE", kept->c_str(), 1);
    } else {
        ::unsetenv("SSL_CERT_FILE");
    }
    std::filesystem::remove(bundle);
    ASSERT_TRUE(applied);
    X509_STORE* named = SSL_CTX_get_cert_store(later.get());
    EXPECT_NE(named, SSL_CTX_get_cert_store(first.get()));
    // The store may hold other roots beside this one, so the loop searches for it instead of
    // expecting a count.
    bool holds_root = false;
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(named);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        // Store entries can also be revocation lists, for which this returns null, hence the check
        // before comparing.
        X509* held = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        holds_root = holds_root || (held != nullptr && X509_cmp(held, root.get()) == 0);
    }
    EXPECT_TRUE(holds_root);
}

// The header's name stays visible with a marker in place of its value, so a logged request still
// shows that it was authorised. The last check makes sure that hiding is confined to the debug
// form and the real value is still there to send.
TEST(Request, HidesSensitiveValuesFromItsDebugForm)
{
    api::Request request(api::Method::Get, *api::Url::parse("https://s.example/api/v1/me"));
    request.bearer("secret-token");
    auto const text = fmt::format("{}", request);
    EXPECT_EQ(text.find("secret-token"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Authorization\": Sensitive"), std::string::npos) << text;
    EXPECT_EQ(request.header_value("Authorization"), "Bearer secret-token");
}

TEST(Request, RefusesHeaderValuesThatCannotBeSent)
{
    using namespace std::string_view_literals;
    // The sv suffix matters for the third value: it keeps the length past the embedded NUL, where
    // a plain literal converted to a view would stop at "nul".
    for (std::string_view token : {"line\nbreak"sv, "carriage\rreturn"sv, "nul\0x"sv, "del\x7f"sv}) {
        api::Request request(api::Method::Get, *api::Url::parse("https://s.example/"));
        request.bearer(token);
        // bearer() reports nothing itself; the request remembers the trouble, and problem() is
        // where a caller finds it.
        auto problem = request.problem();
        ASSERT_TRUE(problem) << token;
        EXPECT_EQ(problem->kind, api::HttpError::Kind::Builder);
        // The error must not repeat the token, since messages end up in places where the token
        // should not.
        EXPECT_EQ(problem->message.find(token), std::string::npos);
    }
    api::Request fine(api::Method::Get, *api::Url::parse("https://s.example/"));
    // Inner tabs, outer spaces and bytes beyond ASCII are all allowed, so the rule refuses control
    // characters other than the tab and not everything unusual.
    fine.bearer(" spaced\ttoken é ");
    EXPECT_FALSE(fine.problem());
}

// The URL's existing a=1 stays in front and the new pairs follow in call order. In "op 1&2" the
// space becomes a plus and the ampersand %26, or it would start another pair.
TEST(Request, AppendsQueryPairsInOrder)
{
    api::Request request(api::Method::Get, *api::Url::parse("https://s.example/api/v1/r?a=1"));
    request.query("operation_id", "op 1&2").query("result_version", "0");
    EXPECT_EQ(request.url().text(), "https://s.example/api/v1/r?a=1&operation_id=op+1%262&result_version=0");
}

}  // namespace
