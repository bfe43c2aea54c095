// The credential store through the Secret Service, or in memory when none answers.

#include "vorn_linux/credentials/secret_service.h"

#include <libsecret/secret.h>

#include "util/log.h"

namespace vorn_linux {

using vorn::Credential;
using vorn::KeychainError;
using vorn::KeychainOperation;
using vorn::KeychainResult;

namespace {

// An internet password: found by its server, carrying the account as "user". The schema name is
// the desktop's own for network passwords, so keyring tools show the items as such.
SecretSchema const* internet_password()
{
    // Static, so the returned pointer stays valid until the program ends. With no flags set,
    // libsecret matches the schema name as well as the attributes, so an item stored under another
    // schema is not found. The null name ends the attribute list.
    static SecretSchema const schema = {
        "org.gnome.keyring.NetworkPassword",
        SECRET_SCHEMA_NONE,
        {
            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// Owns the attributes for one libsecret call and releases them on the early error returns too. The
// table frees keys and values with g_free, so both must come from GLib's allocator.
struct HashTable {
    GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    ~HashTable() { g_hash_table_unref(table); }

    void set(char const* name, std::string_view value)
    {
        // The view need not end in a NUL, so g_strndup copies by length and adds one. Setting a
        // name twice frees the first value and keeps the second.
        g_hash_table_insert(table, g_strdup(name), g_strndup(value.data(), value.size()));
    }
};

// Takes a GError's message and frees it; the message names what failed, never a secret.
std::string take_message(GError* error)
{
    // Copied before g_clear_error frees it. A null error is accepted too, for a call that failed
    // without setting one.
    std::string message = error && error->message ? error->message : "unknown failure";
    g_clear_error(&error);
    return message;
}

}  // namespace

struct SecretServiceCredentials::Service {
    SecretService* proxy = nullptr;
    ~Service() { g_clear_object(&proxy); }
};

SecretServiceCredentials::SecretServiceCredentials() = default;
// Defined here because deleting service_ needs the complete Service, which the header merely
// declares.
SecretServiceCredentials::~SecretServiceCredentials() = default;

// Decides once, under the mutex, whether the Secret Service or memory_ holds the items; a second
// thread waits for that decision. It stands for the life of the store, so items are not split
// between the two when a service appears later. The returned pointer is valid as long as the store
// is.
SecretServiceCredentials::Service* SecretServiceCredentials::service()
{
    std::lock_guard lock(mutex_);
    if (!decided_) {
        // Set before the attempt, so a failure counts as a decision and neither the attempt nor
        // the warning is repeated.
        decided_ = true;
        GError* error = nullptr;
        // Opening a session makes the service answer (starting it when the bus can), so a bus
        // without one is found out here and not at the first write.
        SecretService* proxy = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
        if (proxy) {
            service_ = std::make_unique<Service>();
            service_->proxy = proxy;
        } else {
            util::log::warn("vorn::credentials",
                            "no Secret Service answers ({}); credentials are kept in memory for this run only",
                            take_message(error));
        }
    }
    return service_.get();
}

bool SecretServiceCredentials::connected() { return service() != nullptr; }

KeychainResult<std::optional<Credential>> SecretServiceCredentials::read(std::string_view server)
{
    Service* found_service = service();
    if (!found_service) {
        return memory_.read(server);
    }
    HashTable query;
    query.set("server", server);
    GError* error = nullptr;
    // LOAD_SECRETS fetches the password with the item, and UNLOCK may prompt the writer. Without
    // the ALL flag at most one match comes back, so the head of the list is enough below.
    GList* items = secret_service_search_sync(found_service->proxy, internet_password(), query.table,
                                              static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS | SECRET_SEARCH_UNLOCK),
                                              nullptr, &error);
    // Checked before the list, because a null list also means that nothing matched, which is a
    // success without a credential.
    if (error) {
        return std::unexpected(KeychainError{KeychainOperation::Read, take_message(error)});
    }
    if (!items) {
        return std::optional<Credential>();
    }
    auto* item = static_cast<SecretItem*>(items->data);
    KeychainResult<std::optional<Credential>> result = std::optional<Credential>();
    // A locked item is one the writer did not let us open: the same as none.
    if (!secret_item_get_locked(item)) {
        GHashTable* attributes = secret_item_get_attributes(item);
        auto const* user = static_cast<char const*>(g_hash_table_lookup(attributes, "user"));
        SecretValue* value = secret_item_get_secret(item);
        if (!user) {
            result = std::unexpected(KeychainError{KeychainOperation::Read, "account was missing from keychain item"});
        } else if (!value) {
            result = std::unexpected(KeychainError{KeychainOperation::Read, "password was missing from keychain item"});
        } else {
            gsize length = 0;
            // The length is taken separately, so zero bytes survive: 0, 1, 0xfe, 0xff, 0 comes
            // back as five bytes. user points into attributes and bytes into value, so both are
            // released after the credential is built.
            auto const* bytes = reinterpret_cast<std::uint8_t const*>(secret_value_get(value, &length));
            result = std::optional<Credential>(Credential{user, {bytes, bytes + length}});
        }
        if (value) {
            secret_value_unref(value);
        }
        g_hash_table_unref(attributes);
    }
    g_list_free_full(items, g_object_unref);
    return result;
}

KeychainResult<void> SecretServiceCredentials::write(std::string_view server, std::string_view account,
                                                     std::span<std::uint8_t const> secret)
{
    Service* found_service = service();
    if (!found_service) {
        return memory_.write(server, account, secret);
    }
    // One item per server, whoever it belonged to: the old one goes first.
    HashTable query;
    // The query leaves out the account. With it, writing user_2 after user_1 would leave two items
    // for the server, and read could return either.
    query.set("server", server);
    GError* error = nullptr;
    // The return value is not used: false without an error means there was nothing to clear, as on
    // the first write for a server.
    secret_service_clear_sync(found_service->proxy, internet_password(), query.table, nullptr, &error);
    if (error) {
        return std::unexpected(KeychainError{KeychainOperation::Update, take_message(error)});
    }
    HashTable attributes;
    attributes.set("server", server);
    attributes.set("user", account);
    // The explicit length lets the secret contain zero bytes.
    SecretValue* value = secret_value_new(reinterpret_cast<char const*>(secret.data()), static_cast<gssize>(secret.size()),
                                          "application/octet-stream");
    std::string const label(server);
    gboolean const stored = secret_service_store_sync(found_service->proxy, internet_password(), attributes.table,
                                                      SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    if (!stored || error) {
        return std::unexpected(KeychainError{KeychainOperation::Create, take_message(error)});
    }
    return {};
}

KeychainResult<void> SecretServiceCredentials::remove(std::string_view server)
{
    Service* found_service = service();
    if (!found_service) {
        return memory_.remove(server);
    }
    HashTable query;
    query.set("server", server);
    GError* error = nullptr;
    // Here false without an error does matter: it becomes a Delete error, so removing the same
    // server twice fails the second time.
    gboolean const removed = secret_service_clear_sync(found_service->proxy, internet_password(), query.table, nullptr, &error);
    if (error) {
        return std::unexpected(KeychainError{KeychainOperation::Delete, take_message(error)});
    }
    if (!removed) {
        return std::unexpected(KeychainError{KeychainOperation::Delete, "no item for the server"});
    }
    return {};
}

}  // namespace vorn_linux
