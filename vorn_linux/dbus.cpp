// The session bus calls: the login observer, the file manager and the file chooser portal.

#include "vorn_linux/dbus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <systemd/sd-bus.h>

#include <fmt/format.h>

#include "util/log.h"
#include "util/try.h"
#include "vorn/clipboard/uri_list.h"
#include "vorn_linux/bus_error.h"

namespace vorn_linux {

namespace {

struct BusDeleter {
    // Sends what is still queued before closing, so letting a Bus go out of scope does not drop
    // outgoing messages.
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;

struct MessageDeleter {
    void operator()(sd_bus_message* m) const { sd_bus_message_unref(m); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

util::Result<Bus> open_session_bus()
{
    sd_bus* bus = nullptr;
    int r = sd_bus_open_user(&bus);
    // sd-bus reports failure as a negated errno: -2 becomes strerror(2), "No such file or
    // directory".
    if (r < 0) {
        return util::fail(fmt::format("no session bus: {}", std::strerror(-r)));
    }
    return Bus(bus);
}

}  // namespace

// ---- logind ----------------------------------------------------------------------------------

struct LoginObserver::State {
    Bus bus;
    // Filled by the match in connect and released by ~LoginObserver before this struct, and the
    // bus with it, is destroyed.
    sd_bus_slot* slot = nullptr;
    std::function<void(bool)> prepare_for_sleep;
};

// Returns null both when there is no system bus and when the signal cannot be watched, so the
// caller must check. The callback runs inside process(), on the thread that calls it, and is
// invoked without a check, so it must not be empty.
std::unique_ptr<LoginObserver> LoginObserver::connect(std::function<void(bool)> prepare_for_sleep)
{
    sd_bus* raw = nullptr;
    int r = sd_bus_open_system(&raw);
    if (r < 0) {
        util::log::info("vorn_linux::power", "no system bus ({}): sleep and wake are not observed", std::strerror(-r));
        return nullptr;
    }
    std::unique_ptr<LoginObserver> observer(new LoginObserver());
    observer->state_ = std::make_unique<State>();
    observer->state_->bus.reset(raw);
    observer->state_->prepare_for_sleep = std::move(prepare_for_sleep);
    // The match keeps the State's address as its user data. State lives on the heap, so the
    // address holds when the observer is handed to the caller.
    r = sd_bus_match_signal(
        raw, &observer->state_->slot, "org.freedesktop.login1", "/org/freedesktop/login1",
        "org.freedesktop.login1.Manager", "PrepareForSleep",
        [](sd_bus_message* m, void* user, sd_bus_error*) -> int {
            // sd-bus writes a D-Bus boolean as an int; a bool here would be too small for it.
            int start = 0;
            if (sd_bus_message_read(m, "b", &start) >= 0) {
                static_cast<State*>(user)->prepare_for_sleep(start != 0);
            }
            return 0;
        },
        observer->state_.get());
    if (r < 0) {
        util::log::info("vorn_linux::power", "logind's sleep signal cannot be watched ({})", std::strerror(-r));
        return nullptr;
    }
    return observer;
}

LoginObserver::~LoginObserver()
{
    if (state_ && state_->slot) {
        sd_bus_slot_unref(state_->slot);
    }
}

int LoginObserver::fd() const { return sd_bus_get_fd(state_->bus.get()); }

void LoginObserver::process()
{
    // One call handles at most one message, and more may already sit in sd-bus's own queue, where
    // the descriptor no longer shows them as readable. The loop therefore runs until zero, nothing
    // left, or a negative error.
    while (sd_bus_process(state_->bus.get(), nullptr) > 0) {
    }
}

// ---- file manager ----------------------------------------------------------------------------

util::Result<void> show_in_file_manager(std::filesystem::path const& path)
{
    auto bus = open_session_bus();
    ORLITH_TRY(bus);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::string uri = vorn::file_uri(path);
    // "ass" is an array of strings followed by a string: 1 is the array's element count, then
    // comes the one URI, and the last argument is the startup id.
    int r = sd_bus_call_method(bus->get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                               "org.freedesktop.FileManager1", "ShowItems", &error, nullptr, "ass", 1,
                               uri.c_str(), "");
    if (r < 0) {
        // The text is taken before the error that may hold it is freed.
        auto text = bus_error_text(r, &error);
        sd_bus_error_free(&error);
        return util::fail(fmt::format("no file manager answers: {}", text));
    }
    return {};
}

// ---- desktop portal --------------------------------------------------------------------------

namespace {

// One request to the portal: the Response signal comes on an object path made from our unique
// bus name and a token of ours, so the match is added before the call to miss nothing.
struct PortalRequest {
    Bus bus;
    std::string token;
    std::string handle;
    bool answered = false;
    // Starts as non-zero, so a Response whose code cannot be read counts as no choice; the callers
    // take 0 alone as a choice.
    std::uint32_t response = 2;
    std::vector<std::string> uris;
};

// The request lives on the heap because the match keeps its address as user data. The match is
// given no slot, so it lasts as long as the bus and ends with the request.
util::Result<std::unique_ptr<PortalRequest>> start_request()
{
    auto bus = open_session_bus();
    ORLITH_TRY(bus);
    auto request = std::make_unique<PortalRequest>();
    request->bus = std::move(*bus);
    char const* unique = nullptr;
    int r = sd_bus_get_unique_name(request->bus.get(), &unique);
    if (r < 0) {
        return util::fail(fmt::format("no unique bus name: {}", std::strerror(-r)));
    }
    // For the unique name ":1.42" and the token "orlith7" the handle ends in
    // "request/1_42/orlith7". It must equal the path the portal builds from the sender and
    // handle_token; otherwise the Response would not match and await_response would keep waiting.
    std::string sender(unique + 1);  // without the leading ':'
    std::replace(sender.begin(), sender.end(), '.', '_');
    request->token = fmt::format("orlith{}", std::random_device{}());
    request->handle = fmt::format("/org/freedesktop/portal/desktop/request/{}/{}", sender, request->token);
    r = sd_bus_match_signal(
        request->bus.get(), nullptr, "org.freedesktop.portal.Desktop", request->handle.c_str(),
        "org.freedesktop.portal.Request", "Response",
        [](sd_bus_message* m, void* user, sd_bus_error*) -> int {
            auto& req = *static_cast<PortalRequest*>(user);
            // Set before the body is read, so a malformed answer still ends the wait. The body is
            // a code followed by a dictionary and has to be read in that order.
            req.answered = true;
            if (sd_bus_message_read(m, "u", &req.response) < 0 ||
                sd_bus_message_enter_container(m, 'a', "{sv}") < 0) {
                return 0;
            }
            // Each pass enters one dictionary entry and must use up both key and value before
            // leaving it, so values under other keys are skipped.
            while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                char const* key = nullptr;
                sd_bus_message_read(m, "s", &key);
                if (key && std::strcmp(key, "uris") == 0 && sd_bus_message_enter_container(m, 'v', "as") > 0) {
                    char** list = nullptr;
                    if (sd_bus_message_read_strv(m, &list) >= 0 && list) {
                        // sd_bus_message_read_strv hands over the array and its strings, so each
                        // string is freed once copied, and then the array.
                        for (char** s = list; *s; ++s) {
                            req.uris.emplace_back(*s);
                            std::free(*s);
                        }
                        std::free(list);
                    }
                    sd_bus_message_exit_container(m);
                } else {
                    sd_bus_message_skip(m, "v");
                }
                sd_bus_message_exit_container(m);
            }
            return 0;
        },
        request.get());
    if (r < 0) {
        return util::fail(fmt::format("cannot watch the portal's answer: {}", std::strerror(-r)));
    }
    return request;
}

// The reply to the call just confirms that the portal took the request; the choice comes later as
// the Response signal. A Response that arrives while sd_bus_call waits is queued by sd-bus and
// handled in the loop below.
util::Result<void> await_response(PortalRequest& request, sd_bus_message* call)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call(request.bus.get(), call, 0, &error, &reply);
    if (r < 0) {
        auto text = bus_error_text(r, &error);
        sd_bus_error_free(&error);
        return util::fail(fmt::format("the desktop portal does not answer: {}", text));
    }
    sd_bus_message_unref(reply);
    while (!request.answered) {
        r = sd_bus_process(request.bus.get(), nullptr);
        if (r < 0) {
            return util::fail(fmt::format("the session bus closed: {}", std::strerror(-r)));
        }
        // A positive result means something was handled, so the loop looks again at once; zero
        // means sleep until the bus has more. There is no time limit, since the writer may leave
        // the dialog open.
        if (r == 0 && sd_bus_wait(request.bus.get(), UINT64_MAX) < 0) {
            return util::fail("the session bus closed");
        }
    }
    return {};
}

// Returns the call with its options dictionary still open, so the caller can append options of its
// own. The caller must close that container once before sending. handle_token carries the token
// from start_request, which ties the answer to the watched handle.
util::Result<Message> new_chooser_call(PortalRequest& request, char const* method, std::string const& title)
{
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_method_call(request.bus.get(), &m, "org.freedesktop.portal.Desktop",
                                           "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser",
                                           method);
    if (r < 0) {
        return util::fail(fmt::format("cannot build a portal call: {}", std::strerror(-r)));
    }
    Message message(m);
    sd_bus_message_append(m, "ss", "", title.c_str());
    sd_bus_message_open_container(m, 'a', "{sv}");
    sd_bus_message_append(m, "{sv}", "handle_token", "s", request.token.c_str());
    return message;
}

std::vector<std::filesystem::path> paths_of(std::vector<std::string> const& uris)
{
    std::vector<std::filesystem::path> paths;
    for (auto const& uri : uris) {
        // A URI that gives no path is left out, so the result can be shorter than the input, or
        // empty.
        if (auto path = vorn::path_from_file_uri(uri)) {
            paths.push_back(std::move(*path));
        }
    }
    return paths;
}

}  // namespace

util::Result<std::optional<std::vector<std::filesystem::path>>> portal_open_file(PortalOpenOptions const& options)
{
    auto request = start_request();
    ORLITH_TRY(request);
    auto call = new_chooser_call(**request, "OpenFile", options.title);
    ORLITH_TRY(call);
    sd_bus_message* m = call->get();
    sd_bus_message_append(m, "{sv}", "multiple", "b", int(options.multiple));
    sd_bus_message_append(m, "{sv}", "directory", "b", int(options.directories));
    if (options.accept_label) {
        sd_bus_message_append(m, "{sv}", "accept_label", "s", options.accept_label->c_str());
    }
    sd_bus_message_close_container(m);
    if (auto done = await_response(**request, m); !done) {
        return std::unexpected(done.error());
    }
    // A non-zero response is a success without a value, not an error; errors are kept for the
    // portal or the bus failing.
    if ((*request)->response != 0) {
        return std::nullopt;
    }
    return paths_of((*request)->uris);
}

util::Result<std::optional<std::filesystem::path>> portal_save_file(std::string const& title,
                                                                     std::filesystem::path const& directory,
                                                                     std::optional<std::string> const& name)
{
    auto request = start_request();
    ORLITH_TRY(request);
    auto call = new_chooser_call(**request, "SaveFile", title);
    ORLITH_TRY(call);
    sd_bus_message* m = call->get();
    if (name) {
        sd_bus_message_append(m, "{sv}", "current_name", "s", name->c_str());
    }
    if (!directory.empty()) {
        // The folder goes as a NUL-terminated byte array.
        std::string folder = directory.string();
        // Built piece by piece because sd_bus_message_append would want each byte as an argument
        // of its own, while append_array takes a pointer and a length.
        sd_bus_message_open_container(m, 'e', "sv");
        sd_bus_message_append(m, "s", "current_folder");
        sd_bus_message_open_container(m, 'v', "ay");
        // One more than the size takes the terminator along: "/tmp" goes as five bytes.
        sd_bus_message_append_array(m, 'y', folder.c_str(), folder.size() + 1);
        sd_bus_message_close_container(m);
        sd_bus_message_close_container(m);
    }
    sd_bus_message_close_container(m);
    if (auto done = await_response(**request, m); !done) {
        return std::unexpected(done.error());
    }
    if ((*request)->response != 0) {
        return std::nullopt;
    }
    auto paths = paths_of((*request)->uris);
    // front() needs an element, so an accepted dialog whose URIs gave no path is reported like a
    // cancelled one.
    if (paths.empty()) {
        return std::nullopt;
    }
    return paths.front();
}

}  // namespace vorn_linux
