#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith/deep_link.h"
#include "util/error.h"
#include "util/url.h"

// The deployment settings of a run: read once at start-up from "orlith-environment.json" beside
// the executable and from twelve environment variables that override it.
namespace orlith::deployment::configuration {

// The twelve variables, in the order they are read.
enum class Variable {
    api_url,
    realtime_url,
    collab_url,
    firebase_api_key,
    sign_in_url,
    cloudflare_access,
    vael_enabled,
    workspace_search_enabled,
    data_dir,
    support_email,
    privacy_url,
    answer_image_hosts,
};
inline constexpr std::size_t variable_count = 12;
inline constexpr std::array<std::string_view, variable_count> variable_names{
    "ORLITH_API_URL",           "ORLITH_REALTIME_URL", "ORLITH_COLLAB_URL",
    "ORLITH_FIREBASE_API_KEY",  "ORLITH_SIGN_IN_URL",  "ORLITH_CLOUDFLARE_ACCESS",
    "ORLITH_VAEL_ENABLED",      "ORLITH_WORKSPACE_SEARCH_ENABLED", "ORLITH_DATA_DIR",
    "ORLITH_SUPPORT_EMAIL",     "ORLITH_PRIVACY_URL",  "ORLITH_ANSWER_IMAGE_HOSTS",
};

// The settings file's "variables": each is unset (absent or null) or a text.
struct Variables {
    std::optional<std::string> api_url;
    std::optional<std::string> realtime_url;
    std::optional<std::string> collab_url;
    std::optional<std::string> firebase_api_key;
    std::optional<std::string> sign_in_url;
    std::optional<std::string> cloudflare_access;
    std::optional<std::string> vael_enabled;
    std::optional<std::string> workspace_search_enabled;
    std::optional<std::string> data_dir;
    std::optional<std::string> support_email;
    std::optional<std::string> privacy_url;
    std::optional<std::string> answer_image_hosts;

    std::optional<std::string> const& operator[](Variable v) const;
    std::optional<std::string>& operator[](Variable v);
};

// Each variable's member, in the order of `Variable`.
inline constexpr std::array<std::optional<std::string> Variables::*, variable_count> variable_members{
    &Variables::api_url,           &Variables::realtime_url,  &Variables::collab_url,
    &Variables::firebase_api_key,  &Variables::sign_in_url,   &Variables::cloudflare_access,
    &Variables::vael_enabled,      &Variables::workspace_search_enabled, &Variables::data_dir,
    &Variables::support_email,     &Variables::privacy_url,   &Variables::answer_image_hosts,
};

inline std::optional<std::string> const& Variables::operator[](Variable v) const
{
    return this->*variable_members[static_cast<std::size_t>(v)];
}
inline std::optional<std::string>& Variables::operator[](Variable v)
{
    return this->*variable_members[static_cast<std::size_t>(v)];
}

// The settings file.
struct Sidecar {
    std::uint32_t schema_version = 0;
    std::string identifier;
    deep_link::Protocol protocol = deep_link::Protocol::orlith;
    Variables variables;
};

// Reads the settings file's text; the error is the JSON reader's ("unknown field ... at line 1 column 9").
util::Result<Sidecar> read_sidecar(std::string_view text);

// The identity that belongs to a callback scheme.
std::string_view identity(deep_link::Protocol protocol);

// Where a variable's value comes from: unset, a text, or an error.
using VariableSource = std::function<util::Result<std::optional<std::string>>(std::string_view name)>;

// The process environment: a missing variable is unset; a value that is not UTF-8 is "{} is not readable".
util::Result<std::optional<std::string>> process_environment(std::string_view name);

struct Configuration {
    util::url::Url api_url;
    util::url::Url realtime_url;
    util::url::Url collab_url;
    util::url::Url sign_in_url;
    std::string firebase_api_key;
    bool cloudflare_access = false;
    bool vael_enabled = false;
    bool workspace_search_enabled = false;
    std::filesystem::path data_dir;
    // Where the settings send the writer for help, and the privacy policy page.
    std::string support_email;
    util::url::Url privacy_url;
    // The hosts pictures in chat answers may come from: the service's image host, the search
    // provider's user-content host and the bucket of the service's published images.
    std::vector<std::string> answer_image_hosts;
    std::string identifier;
    deep_link::Protocol protocol = deep_link::Protocol::orlith;

    // From the running executable's folder and the process environment.
    static util::Result<Configuration> load();
    // From the settings file beside `executable` and the variables of `source`.
    static util::Result<Configuration> load_at(std::filesystem::path const& executable, VariableSource const& source);
};

// `value` (or `fallback` when there is none) as an absolute URL; "{name} is not a URL" otherwise.
util::Result<util::url::Url> url(std::optional<std::string> const& value, std::string_view fallback, std::string_view name);
// "true" or "false" exactly; none is false; "{name} must be true or false" otherwise.
util::Result<bool> flag(std::optional<std::string> const& value, std::string_view name);

// The running executable's path.
util::Result<std::filesystem::path> executable_path();

}  // namespace orlith::deployment::configuration
