// Reading the deployment settings from their file and the environment.

#include "orlith/deployment/configuration.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

#include "orlith/small_file.h"
#include "orlith/system_error.h"
#include "util/try.h"
#include "util/utf8.h"

namespace orlith::deployment::configuration {

namespace {

// The deployment a build serves unless its settings say otherwise. The identity-service key is
// not among them: it comes with the settings file that the build places beside the executable.
constexpr std::string_view default_api_url = "https://api.orlith.app/api/v1";
constexpr std::string_view default_sign_in_url = "https://orlith.app/auth/desktop?protocol=orlith";
// The support address and the privacy policy page when the deployment names neither.
constexpr std::string_view default_support_email = "support@orlith.app";
constexpr std::string_view default_privacy_url = "https://orlith.app/privacy";
constexpr std::string_view default_answer_image_hosts = "images.orlith.app,lh3.googleusercontent.com,pub-orlith-images.r2.dev";

// The comma-separated hosts, each trimmed, empty ones left out.
std::vector<std::string> host_list(std::string_view text)
{
    std::vector<std::string> hosts;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(',', from);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view const host = util::utf8::trim_white_space(text.substr(from, end - from));
        if (!host.empty()) {
            hosts.emplace_back(host);
        }
        from = end + 1;
    }
    return hosts;
}
constexpr std::string_view production_identity = "app.orlith.desktop";
constexpr std::string_view settings_file_name = "orlith-environment.json";
constexpr std::size_t settings_size_limit = 65536;

struct SettingsFile {
    std::optional<Sidecar> sidecar;  // none when there is no file
};

util::Result<SettingsFile> read_settings_file(std::filesystem::path const& path)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return SettingsFile{};
        }
        return std::unexpected(last_system_error().context("the packaged deployment settings could not be opened"));
    }
    auto file = read_small_file(fd, settings_size_limit);
    ORLITH_TRY(file);
    if (file->too_large) {
        return util::fail("the packaged deployment settings are too large");
    }
    auto sidecar = read_sidecar(file->bytes);
    if (!sidecar) {
        return std::unexpected(std::move(sidecar.error()).context("the packaged deployment settings are invalid"));
    }
    return SettingsFile{std::move(*sidecar)};
}

bool names_protocol(util::url::Url const& url, std::string_view value)
{
    for (auto const& [name, v] : util::url::form_pairs(url.query().value_or(""))) {
        if (name == "protocol" && v == value) {
            return true;
        }
    }
    return false;
}

bool names_other_protocol(util::url::Url const& url, std::string_view scheme)
{
    for (auto const& [name, v] : util::url::form_pairs(url.query().value_or(""))) {
        if (name == "protocol" && v != scheme) {
            return true;
        }
    }
    return false;
}

// "$XDG_DATA_HOME/orlith", else "~/.local/share/orlith". A relative XDG_DATA_HOME is ignored, as
// the XDG base directory rules ask.
util::Result<std::filesystem::path> default_data_dir(VariableSource const& source)
{
    auto xdg = source("XDG_DATA_HOME");
    ORLITH_TRY(xdg);
    if (*xdg && std::filesystem::path(**xdg).is_absolute()) {
        return std::filesystem::path(**xdg) / "orlith";
    }
    auto home = source("HOME");
    ORLITH_TRY(home);
    if (!*home || (*home)->empty()) {
        return util::fail("this computer has no data folder");
    }
    return std::filesystem::path(**home) / ".local" / "share" / "orlith";
}

}  // namespace

std::string_view identity(deep_link::Protocol protocol)
{
    static std::string const staging = std::string(production_identity) + ".staging";
    return protocol == deep_link::Protocol::brenvale ? std::string_view(staging) : production_identity;
}

util::Result<std::optional<std::string>> process_environment(std::string_view name)
{
    char const* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::optional<std::string>();
    }
    if (!util::utf8::is_valid(value)) {
        return std::unexpected(
            util::Error("the value is not valid UTF-8").context(fmt::format("{} is not readable", name)));
    }
    return std::optional<std::string>(value);
}

util::Result<util::url::Url> url(std::optional<std::string> const& value, std::string_view fallback, std::string_view name)
{
    auto parsed = util::url::Url::parse(value ? std::string_view(*value) : fallback);
    if (!parsed) {
        return std::unexpected(std::move(parsed.error()).context(fmt::format("{} is not a URL", name)));
    }
    return parsed;
}

util::Result<bool> flag(std::optional<std::string> const& value, std::string_view name)
{
    if (!value) {
        return false;
    }
    if (*value == "true") {
        return true;
    }
    if (*value == "false") {
        return false;
    }
    return util::fail(fmt::format("{} must be true or false", name));
}

util::Result<std::filesystem::path> executable_path()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::unexpected(system_error(error.value()).context("the executable's location could not be read"));
    }
    return path;
}

util::Result<Configuration> Configuration::load()
{
    auto executable = executable_path();
    ORLITH_TRY(executable);
    return load_at(*executable, process_environment);
}

util::Result<Configuration> Configuration::load_at(std::filesystem::path const& executable, VariableSource const& source)
{
    auto file = read_settings_file(executable.parent_path() / settings_file_name);
    ORLITH_TRY(file);
    Variables variables;
    if (file->sidecar) {
        if (file->sidecar->schema_version != 1) {
            return util::fail("the packaged deployment settings use an unsupported schema");
        }
        if (file->sidecar->identifier != identity(file->sidecar->protocol)) {
            return util::fail("the packaged application identity and callback protocol do not match");
        }
        variables = file->sidecar->variables;
    }
    for (std::size_t i = 0; i < variable_count; ++i) {
        auto value = source(variable_names[i]);
        ORLITH_TRY(value);
        if (*value) {
            variables[static_cast<Variable>(i)] = std::move(*value);
        }
    }

    Configuration configuration;
    using enum Variable;
    auto api = url(variables[api_url], default_api_url, variable_names[size_t(api_url)]);
    ORLITH_TRY(api);
    configuration.api_url = std::move(*api);
    auto sign_in = url(variables[sign_in_url], default_sign_in_url, variable_names[size_t(sign_in_url)]);
    ORLITH_TRY(sign_in);
    configuration.sign_in_url = std::move(*sign_in);

    if (file->sidecar) {
        configuration.protocol = file->sidecar->protocol;
    } else {
        configuration.protocol = names_protocol(configuration.sign_in_url, "brenvale") ? deep_link::Protocol::brenvale
                                                                                        : deep_link::Protocol::orlith;
    }
    configuration.identifier = identity(configuration.protocol);
    if (names_other_protocol(configuration.sign_in_url, deep_link::scheme(configuration.protocol))) {
        return util::fail("ORLITH_SIGN_IN_URL does not return to this application's callback protocol");
    }

    for (auto const& [variable, path, target] :
         {std::tuple{realtime_url, "/realtime/v1", &configuration.realtime_url},
          std::tuple{collab_url, "/collab/v1", &configuration.collab_url}}) {
        auto const fallback = util::url::Url::parse(path, &configuration.api_url);
        ORLITH_TRY(fallback);
        auto parsed = url(variables[variable], fallback->text(), variable_names[size_t(variable)]);
        ORLITH_TRY(parsed);
        *target = std::move(*parsed);
    }

    configuration.firebase_api_key = variables[firebase_api_key].value_or("");

    for (auto const& [variable, target] :
         {std::pair{cloudflare_access, &configuration.cloudflare_access},
          std::pair{vael_enabled, &configuration.vael_enabled},
          std::pair{workspace_search_enabled, &configuration.workspace_search_enabled}}) {
        auto value = flag(variables[variable], variable_names[size_t(variable)]);
        ORLITH_TRY(value);
        *target = *value;
    }

    configuration.support_email = variables[support_email].value_or(std::string(default_support_email));
    auto privacy = url(variables[privacy_url], default_privacy_url, variable_names[size_t(privacy_url)]);
    ORLITH_TRY(privacy);
    configuration.privacy_url = std::move(*privacy);
    configuration.answer_image_hosts = host_list(variables[answer_image_hosts].value_or(std::string(default_answer_image_hosts)));

    if (variables[data_dir]) {
        configuration.data_dir = *variables[data_dir];
    } else {
        auto folder = default_data_dir(source);
        ORLITH_TRY(folder);
        configuration.data_dir = std::move(*folder);
    }
    return configuration;
}

}  // namespace orlith::deployment::configuration
