// Any bytes as a request line to the driver's daemon: the answer is one line of JSON, and every
// tool's arguments go through the readers that name apps, windows, elements, keys and pictures,
// which refuse what they cannot read instead of acting on it.
#include <cstdint>
#include <string_view>

#include "computer/driver/image.h"
#include "computer/driver/keys.h"
#include "computer/driver/naming.h"
#include "computer/driver/rpc.h"
#include "computer/driver/sessions.h"
#include "util/json.h"

namespace {

using namespace computer::driver;

std::vector<Window> const fuzzed_desktop{
    {11, 100, "Host", "orlith", "Orlith", true, false, false, {0, 0, 800, 600}},
    {21, 200, "Question", "zenity", "Zenity", true, false, true, {10, 10, 300, 120}},
    {31, 300, "notes", "gedit", "Gedit", false, true, false, {50, 50, 400, 300}},
};

std::vector<computer::open::OpenApp> fuzzed_listing()
{
    return {{"Orlith", "orlith", 100, false, {{11, "Host", {}}}},
            {"Zenity", "zenity", 200, true, {{21, "Question", {}}}},
            {"Gedit", "gedit", 300, false, {{31, "notes", {}}}}};
}

Outcome fuzzed_tool(std::string_view, Arguments const& arguments)
{
    Session session;
    session.keep(200, 21, {{":1.1", "/e"}});
    auto const pid = named_pid(arguments, fuzzed_desktop, fuzzed_listing, Host{100, "orlith"}, session);
    if (pid) {
        (void)named_window(arguments, *pid, fuzzed_desktop);
    }
    if (auto const token = arguments.text("element_token")) {
        (void)session.element(*token);
    }
    for (char const* key : {"key", "text"}) {
        if (auto const text = arguments.text(key)) {
            (void)keysym_named(*text);
            (void)modifier_named(*text);
            (void)keysyms_of(*text);
        }
    }
    (void)names_desktop(arguments);
    (void)named_point(arguments);
    (void)image_dimension(arguments);
    return pid ? Outcome{} : Outcome::of(pid.error());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const reply = answer({reinterpret_cast<char const*>(data), size}, fuzzed_tool);
    if (reply && (reply->find('\n') != std::string::npos || !util::json::parse(*reply))) {
        __builtin_trap();
    }
    return 0;
}
