// Reading the deployment settings.

#include "orlith/deployment/configuration.h"

#include <map>

#include <gtest/gtest.h>

#include "temporary_folder.h"
#include "testing/paths/checkout_path.h"

namespace {

using orlith::deep_link::Protocol;
using orlith::deployment::configuration::Configuration;

// Checks how Configuration::load_at puts the settings together from defaults, a JSON file beside
// the executable and variables, where a variable wins over the file. The Deployment fixture gives
// each test a folder of its own and answers the variable lookup from two maps instead of the
// process environment. A test writes the file with settings, changes the maps and calls load or
// failure, and both of these load afresh on each call. The last two tests do without the fixture:
// one reads the packaged file in the source tree, the other the real process environment.
constexpr std::string_view production = "app.orlith.desktop";
constexpr std::string_view staging = "app.orlith.desktop.staging";

// An executable in a folder of its own, with an environment made up for the test.
class Deployment : public ::testing::Test {
protected:
    // No such file is created. The path only tells load_at in which folder to look for the
    // settings file.
    std::filesystem::path executable() const { return folder.path() / "orlith"; }

    // A second call in the same test replaces the file, which the table of strict cases relies on.
    void settings(std::string_view json) const { folder.write("orlith-environment.json", json); }

    util::Result<Configuration> load() const
    {
        return Configuration::load_at(executable(), [this](std::string_view name) -> util::Result<std::optional<std::string>> {
            // Looked up first, so a name present in both maps fails. The lookup has three answers:
            // an error, a value, or nullopt for a variable that is not set.
            if (auto const error = errors.find(std::string(name)); error != errors.end()) {
                return util::fail(error->second);
            }
            if (auto const value = environment.find(std::string(name)); value != environment.end()) {
                return std::optional(value->second);
            }
            return std::optional<std::string>();
        });
    }

    // Turns either outcome into one string that a table can compare. A load that unexpectedly
    // succeeds gives "loaded", which matches none of the expected messages.
    std::string failure() const
    {
        auto const configuration = load();
        return configuration ? "loaded" : configuration.error().chain_text();
    }

    TemporaryFolder folder;
    // HOME is there from the start because the default data folder is built from it; without it a
    // load can fail for a reason the test is not about.
    std::map<std::string, std::string> environment{{"HOME", "/home/writer"}};
    std::map<std::string, std::string> errors;
};

// Puts its arguments in unescaped, so a case can place whatever JSON it likes. extra lands between
// the variables and the closing brace and must bring its own leading comma. The columns expected
// in the strict cases count characters of this text, so a change to the template shifts them.
std::string sidecar(std::string_view identifier, std::string_view protocol, std::string_view variables = "{}",
                    std::string_view extra = "")
{
    return fmt::format(R"({{"schema_version":1,"identifier":"{}","protocol":"{}","variables":{}{}}})", identifier,
                       protocol, variables, extra);
}

TEST_F(Deployment, WithoutSettingsFileOrVariablesTheDefaultsApply)
{
    auto const configuration = load().value();
    EXPECT_EQ(configuration.identifier, production);
    EXPECT_EQ(configuration.protocol, Protocol::orlith);
    EXPECT_EQ(configuration.api_url.text(), "https://api.orlith.app/api/v1");
    EXPECT_EQ(configuration.realtime_url.text(), "https://api.orlith.app/realtime/v1");
    EXPECT_EQ(configuration.collab_url.text(), "https://api.orlith.app/collab/v1");
    EXPECT_EQ(configuration.sign_in_url.text(), "https://orlith.app/auth/desktop?protocol=orlith");
    EXPECT_EQ(configuration.firebase_api_key, "") << "the key comes with the packaged settings, not the code";
    EXPECT_FALSE(configuration.cloudflare_access);
    EXPECT_FALSE(configuration.vael_enabled);
    EXPECT_FALSE(configuration.workspace_search_enabled);
    EXPECT_EQ(configuration.data_dir, "/home/writer/.local/share/orlith");
    EXPECT_EQ(configuration.answer_image_hosts,
              (std::vector<std::string>{"images.orlith.app", "lh3.googleusercontent.com", "pub-orlith-images.r2.dev"}));
}

TEST_F(Deployment, AnswerImageHostsAreAListSeparatedByCommas)
{
    // Split at the commas this gives four pieces: an address with a leading blank, a lone blank, a
    // host name and nothing. Blanks are trimmed and empty pieces dropped, which leaves two.
    environment["ORLITH_ANSWER_IMAGE_HOSTS"] = " 127.0.0.1, ,lh3.googleusercontent.com,";
    EXPECT_EQ(load().value().answer_image_hosts, (std::vector<std::string>{"127.0.0.1", "lh3.googleusercontent.com"}));
    environment["ORLITH_ANSWER_IMAGE_HOSTS"] = "";
    EXPECT_TRUE(load().value().answer_image_hosts.empty()) << "an empty list trusts no host";
}

TEST_F(Deployment, TheDataFolderFollowsTheXdgRules)
{
    environment["XDG_DATA_HOME"] = "/data";
    EXPECT_EQ(load()->data_dir, "/data/orlith");
    // The XDG rules have a relative path ignored, so the default under HOME applies again.
    environment["XDG_DATA_HOME"] = "relative/data";
    EXPECT_EQ(load()->data_dir, "/home/writer/.local/share/orlith");
    // The application's own variable wins over both and is taken as it stands: it may be relative,
    // and no orlith folder is added to it.
    environment["ORLITH_DATA_DIR"] = "here";
    EXPECT_EQ(load()->data_dir, "here");
    environment.erase("ORLITH_DATA_DIR");
    // XDG_DATA_HOME is still the relative path from above, so with HOME gone there is nothing left
    // to build a folder from.
    environment.erase("HOME");
    EXPECT_EQ(failure(), "this computer has no data folder");
}

TEST_F(Deployment, TheSettingsFileIsReadUpToItsSizeLimit)
{
    std::string const body = sidecar(production, "orlith", R"({"ORLITH_VAEL_ENABLED":"true"})");
    // Blanks after the object are valid JSON, so the padding changes only the size. 65536 bytes
    // are still accepted and 65537 are refused. The flag, off by default, proves that the accepted
    // file was really read.
    settings(body + std::string(65536 - body.size(), ' '));
    EXPECT_TRUE(load().value().vael_enabled);
    settings(body + std::string(65537 - body.size(), ' '));
    EXPECT_EQ(failure(), "the packaged deployment settings are too large");
}

TEST_F(Deployment, ASettingsFileThatCannotBeReadStopsStartUp)
{
    // A directory under the file's name exists but cannot be read as a file. That is an error,
    // unlike an absent file, for which the defaults apply.
    std::filesystem::create_directory(folder.path() / "orlith-environment.json");
    EXPECT_EQ(failure(), "Is a directory (os error 21)");
}

TEST_F(Deployment, TheSettingsFileIsReadStrictly)
{
    struct Case {
        std::string json;
        std::string failure;
    };
    // Begins the errors found while the JSON is read; the cases without it are read without error
    // and fail a later check. With schema 2 the identifier x goes unmentioned, so the schema is
    // checked before the identity.
    std::string const invalid = "the packaged deployment settings are invalid: ";
    // For a wrong field or variant the column is that of the token's last character. In the gopher
    // case 65 characters lead up to the value and the quoted value takes 8, giving 73. In the
    // first case 13 more for the variables key, 2 for the empty object and 8 for the comma and the
    // quoted name give 96.
    Case const cases[] = {
        {sidecar(production, "orlith", "{}", R"(,"extra":1)"),
         invalid + "unknown field `extra`, expected one of `schema_version`, `identifier`, `protocol`, `variables` at line 1 column 96"},
        {sidecar(production, "orlith", R"({"ORLITH_API":"x"})"),
         invalid + "unknown field `ORLITH_API`, expected one of `ORLITH_API_URL`, `ORLITH_REALTIME_URL`, `ORLITH_COLLAB_URL`, "
                   "`ORLITH_FIREBASE_API_KEY`, `ORLITH_SIGN_IN_URL`, `ORLITH_CLOUDFLARE_ACCESS`, `ORLITH_VAEL_ENABLED`, "
                   "`ORLITH_WORKSPACE_SEARCH_ENABLED`, `ORLITH_DATA_DIR`, `ORLITH_SUPPORT_EMAIL`, `ORLITH_PRIVACY_URL`, `ORLITH_ANSWER_IMAGE_HOSTS` at line 1 "
                   "column 99"},
        {sidecar(production, "orlith", R"({"ORLITH_API_URL":"a","ORLITH_API_URL":"b"})"),
         invalid + "duplicate field `ORLITH_API_URL` at line 1 column 124"},
        {R"({"schema_version":1,"identifier":"app.orlith.desktop","protocol":"orlith"})",
         invalid + "missing field `variables` at line 1 column 74"},
        {sidecar(production, "gopher"),
         invalid + "unknown variant `gopher`, expected `orlith` or `brenvale` at line 1 column 73"},
        {sidecar(production, "orlith", R"({"ORLITH_VAEL_ENABLED":true})"),
         invalid + "invalid type: boolean `true`, expected a string at line 1 column 113"},
        {sidecar(production, "orlith") + "\n{}", invalid + "trailing characters at line 2 column 0"},
        {"not json", invalid + "expected value at line 1 column 0"},
        {R"({"schema_version":2,"identifier":"x","protocol":"orlith","variables":{}})",
         "the packaged deployment settings use an unsupported schema"},
        {R"({"schema_version":1.0,"identifier":"x","protocol":"orlith","variables":{}})",
         invalid + "invalid type: floating point `1.0`, expected u32 at line 1 column 21"},
        {sidecar(production, "brenvale"), "the packaged application identity and callback protocol do not match"},
        {sidecar(std::string(production) + " ", "orlith"),
         "the packaged application identity and callback protocol do not match"},
    };
    for (auto const& c : cases) {
        settings(c.json);
        EXPECT_EQ(failure(), c.failure) << c.json;
    }
}

TEST_F(Deployment, TheEnvironmentOverridesTheFileAndNullLeavesAVariableUnset)
{
    settings(sidecar(production, "orlith",
                     R"({"ORLITH_API_URL":"https://file.example/api/v1","ORLITH_COLLAB_URL":null,"ORLITH_DATA_DIR":"/file"})"));
    environment["ORLITH_API_URL"] = "https://env.example/api/v1";
    auto const configuration = load().value();
    EXPECT_EQ(configuration.api_url.text(), "https://env.example/api/v1");
    // The null leaves the address unset, so it is derived, and from the API address that won: the
    // host is env.example, not the file.example of the settings file.
    EXPECT_EQ(configuration.collab_url.text(), "https://env.example/collab/v1");
    EXPECT_EQ(configuration.data_dir, "/file");
}

TEST_F(Deployment, ValuesAreCheckedByTheirForm)
{
    struct Case {
        char const* variable;
        char const* value;
        char const* failure;
    };
    // The flags accept exactly true or false: capitals, a digit or a leading blank are refused,
    // not interpreted. The messages name the variable, so a bad value can be traced to its source.
    Case const cases[] = {
        {"ORLITH_API_URL", "", "ORLITH_API_URL is not a URL: relative URL without a base"},
        {"ORLITH_REALTIME_URL", "wss://", "ORLITH_REALTIME_URL is not a URL: empty host"},
        {"ORLITH_SIGN_IN_URL", "/auth/desktop", "ORLITH_SIGN_IN_URL is not a URL: relative URL without a base"},
        {"ORLITH_VAEL_ENABLED", "TRUE", "ORLITH_VAEL_ENABLED must be true or false"},
        {"ORLITH_VAEL_ENABLED", "1", "ORLITH_VAEL_ENABLED must be true or false"},
        {"ORLITH_CLOUDFLARE_ACCESS", " true", "ORLITH_CLOUDFLARE_ACCESS must be true or false"},
        {"ORLITH_WORKSPACE_SEARCH_ENABLED", "", "ORLITH_WORKSPACE_SEARCH_ENABLED must be true or false"},
    };
    for (auto const& c : cases) {
        environment[c.variable] = c.value;
        EXPECT_EQ(failure(), c.failure) << c.variable << "=" << c.value;
        // Taken out again so that the next case fails for its own variable and not for this one.
        environment.erase(c.variable);
    }
    environment["ORLITH_VAEL_ENABLED"] = "true";
    environment["ORLITH_WORKSPACE_SEARCH_ENABLED"] = "false";
    environment["ORLITH_FIREBASE_API_KEY"] = "";
    auto const configuration = load().value();
    EXPECT_TRUE(configuration.vael_enabled);
    EXPECT_FALSE(configuration.workspace_search_enabled);

    // A variable that cannot be read stops the load; it is not treated as unset, which would
    // quietly choose the default folder.
    errors["ORLITH_DATA_DIR"] = "ORLITH_DATA_DIR is not readable";
    EXPECT_EQ(failure(), "ORLITH_DATA_DIR is not readable");
}

TEST_F(Deployment, RealtimeAndCollaborationAddressesDeriveFromTheApiAddress)
{
    // Scheme, host and port carry over to the derived addresses, the query and the fragment do
    // not, and the path becomes /realtime/v1 or /collab/v1.
    environment["ORLITH_API_URL"] = "http://127.0.0.1:8080/api/v1?x=1#top";
    auto configuration = load().value();
    EXPECT_EQ(configuration.realtime_url.text(), "http://127.0.0.1:8080/realtime/v1");
    EXPECT_EQ(configuration.collab_url.text(), "http://127.0.0.1:8080/collab/v1");
    // An address given outright is used unchanged, with its own scheme, port and path.
    environment["ORLITH_REALTIME_URL"] = "ws://127.0.0.1:9000/rt";
    EXPECT_EQ(load()->realtime_url.text(), "ws://127.0.0.1:9000/rt");
}

TEST_F(Deployment, TheIdentityFollowsTheSignInAddressWithoutASettingsFile)
{
    // With no settings file, the protocol parameter decides: brenvale selects the staging
    // identifier as well as the callback protocol.
    environment["ORLITH_SIGN_IN_URL"] = "https://staging.example/auth/desktop?protocol=brenvale";
    auto const configuration = load().value();
    EXPECT_EQ(configuration.identifier, staging);
    EXPECT_EQ(configuration.protocol, Protocol::brenvale);

    // Two protocol parameters are refused even though both names are known; neither the first nor
    // the last is picked.
    environment["ORLITH_SIGN_IN_URL"] = "https://staging.example/auth/desktop?protocol=brenvale&protocol=orlith";
    EXPECT_EQ(failure(), "ORLITH_SIGN_IN_URL does not return to this application's callback protocol");

    environment["ORLITH_SIGN_IN_URL"] = "https://example.com/auth/desktop?protocol=gopher";
    EXPECT_EQ(failure(), "ORLITH_SIGN_IN_URL does not return to this application's callback protocol");
}

TEST_F(Deployment, TheSettingsFileFixesTheIdentity)
{
    settings(sidecar(production, "orlith"));
    // This address names no protocol, so nothing in it contradicts the file, and the file's
    // identity stands.
    environment["ORLITH_SIGN_IN_URL"] = "https://example.com/auth/desktop";
    EXPECT_EQ(load().value().identifier, production);

    settings(sidecar(staging, "brenvale"));
    EXPECT_EQ(load().value().protocol, Protocol::brenvale);
    // Here the address asks for orlith while the file says brenvale. The load fails; the variable
    // does not override the file's identity as it does other settings.
    environment["ORLITH_SIGN_IN_URL"] = "https://example.com/auth/desktop?protocol=orlith";
    EXPECT_EQ(failure(), "ORLITH_SIGN_IN_URL does not return to this application's callback protocol");
}

TEST(DeploymentSettings, ThePackagedFileCarriesTheIdentityServiceKey)
{
    // The file the build places beside the executable, as it is in the source tree.
    auto const executable = test_paths::checkout_path(ORLITH_SOURCE_DIR) / "orlith";
    // Answers for HOME alone, so variables set on the machine that runs the test cannot change the
    // result.
    auto const configuration = Configuration::load_at(executable, [](std::string_view name) -> util::Result<std::optional<std::string>> {
        return name == "HOME" ? std::optional<std::string>("/home/writer") : std::nullopt;
    });
    ASSERT_TRUE(configuration) << configuration.error().chain_text();
    // Comparing the length shows that a key is present without repeating it in the test.
    EXPECT_EQ(configuration->firebase_api_key.size(), 39u);
    EXPECT_EQ(configuration->identifier, production);
}

TEST(DeploymentSettings, TheProcessEnvironmentRefusesTextThatIsNotUtf8)
{
    ::setenv("ORLITH_TEST_VARIABLE", "\xff", 1);
    // The byte 0xFF occurs nowhere in valid UTF-8, so the value is refused with an error that
    // names the variable.
    auto const value = orlith::deployment::configuration::process_environment("ORLITH_TEST_VARIABLE");
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error().chain_text(), "ORLITH_TEST_VARIABLE is not readable: the value is not valid UTF-8");
    ::setenv("ORLITH_TEST_VARIABLE", "", 1);
    EXPECT_EQ(orlith::deployment::configuration::process_environment("ORLITH_TEST_VARIABLE").value(), "");
    ::unsetenv("ORLITH_TEST_VARIABLE");
    // An unset variable is a successful read that holds nullopt, not an error.
    EXPECT_EQ(orlith::deployment::configuration::process_environment("ORLITH_TEST_VARIABLE").value(), std::nullopt);
}

}  // namespace
