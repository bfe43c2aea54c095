// The documents other applications' windows show, read over the accessibility bus.

#include "computer/desktop/documents.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>

#include <systemd/sd-bus.h>

namespace computer::open {

namespace {

constexpr char const* accessible = "org.a11y.atspi.Accessible";
constexpr char const* document_interface = "org.a11y.atspi.Document";
// Bounds of the search, so that a huge tree (a spreadsheet's cells) costs little: the frames of an
// application, the objects looked at under each, how deep, and all the time an application gets.
constexpr std::size_t most_applications = 64;
constexpr std::size_t most_frames = 16;
constexpr std::size_t most_objects = 256;
constexpr std::size_t most_depth = 12;
constexpr std::chrono::seconds most_time{1};

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

struct Object {
    std::string name;
    std::string path;
};

struct Frame {
    std::string title;
    WindowDocument document;
};

class Asking {
public:
    Asking(sd_bus* bus, std::chrono::steady_clock::time_point deadline) : bus_(bus), deadline_(deadline) {}

    bool late() const { return std::chrono::steady_clock::now() > deadline_; }

    // A method's answer; none on any error or time-out.
    Message call(Object const& object, char const* interface, char const* member, char const* types = nullptr,
                 char const* argument = nullptr)
    {
        if (late()) {
            return nullptr;
        }
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        int const r = types != nullptr
                          ? sd_bus_call_method(bus_, object.name.c_str(), object.path.c_str(), interface, member, &error, &reply, types, argument)
                          : sd_bus_call_method(bus_, object.name.c_str(), object.path.c_str(), interface, member, &error, &reply, nullptr);
        sd_bus_error_free(&error);
        if (r < 0) {
            return nullptr;
        }
        return Message(reply);
    }

    std::optional<std::vector<Object>> children(Object const& object)
    {
        auto reply = call(object, accessible, "GetChildren");
        if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "(so)") < 0) {
            return std::nullopt;
        }
        std::vector<Object> found;
        char const* name = nullptr;
        char const* path = nullptr;
        while (sd_bus_message_read(reply.get(), "(so)", &name, &path) > 0) {
            found.push_back({name, path});
        }
        return found;
    }

    std::optional<std::string> text(Object const& object, char const* interface, char const* member, char const* argument)
    {
        auto reply = call(object, interface, member, "s", argument);
        char const* value = nullptr;
        if (!reply || sd_bus_message_read(reply.get(), "s", &value) < 0 || value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    }

    std::optional<std::string> title(Object const& object)
    {
        if (late()) {
            return std::nullopt;
        }
        sd_bus_error error = SD_BUS_ERROR_NULL;
        char* value = nullptr;
        int const r = sd_bus_get_property_string(bus_, object.name.c_str(), object.path.c_str(), accessible, "Name", &error, &value);
        sd_bus_error_free(&error);
        if (r < 0 || value == nullptr) {
            return std::nullopt;
        }
        std::string title(value);
        std::free(value);
        return title;
    }

    bool is_document(Object const& object)
    {
        auto reply = call(object, accessible, "GetInterfaces");
        char** names = nullptr;
        if (!reply || sd_bus_message_read_strv(reply.get(), &names) < 0 || names == nullptr) {
            return false;
        }
        bool found = false;
        for (char** name = names; *name != nullptr; ++name) {
            found = found || std::string_view(*name) == document_interface;
            std::free(*name);
        }
        std::free(names);
        return found;
    }

    std::optional<std::int32_t> pid_of(std::string const& name)
    {
        auto reply = call({"org.freedesktop.DBus", "/org/freedesktop/DBus"}, "org.freedesktop.DBus", "GetConnectionUnixProcessID", "s",
                          name.c_str());
        std::uint32_t pid = 0;
        if (!reply || sd_bus_message_read(reply.get(), "u", &pid) < 0) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(pid);
    }

    // The first document under a frame, breadth first within the bounds.
    WindowDocument document_under(Object const& frame)
    {
        std::deque<std::pair<Object, std::size_t>> todo{{frame, 0}};
        for (std::size_t looked = 0; !todo.empty() && looked < most_objects && !late(); ++looked) {
            auto [object, depth] = std::move(todo.front());
            todo.pop_front();
            if (is_document(object)) {
                if (auto url = text(object, document_interface, "GetAttributeValue", "DocURL")) {
                    return document_of(*url);
                }
            }
            if (depth + 1 < most_depth) {
                for (auto& child : children(object).value_or(std::vector<Object>{})) {
                    todo.emplace_back(std::move(child), depth + 1);
                }
            }
        }
        return std::monostate{};
    }

private:
    sd_bus* bus_;
    std::chrono::steady_clock::time_point deadline_;
};

Bus connect(std::string const& address, std::chrono::milliseconds limit)
{
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) {
        return nullptr;
    }
    Bus owned(bus);
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_set_method_call_timeout(bus, std::uint64_t(std::chrono::microseconds(limit).count())) < 0 || sd_bus_start(bus) < 0) {
        return nullptr;
    }
    return owned;
}

}  // namespace

std::optional<std::string> accessibility_bus(std::optional<std::string> const& published, std::chrono::milliseconds limit)
{
    if (char const* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return std::string(address);
    }
    if (published) {
        return published;
    }
    sd_bus* session = nullptr;
    if (sd_bus_open_user(&session) < 0) {
        return std::nullopt;
    }
    Bus owned(session);
    sd_bus_set_method_call_timeout(session, std::uint64_t(std::chrono::microseconds(limit).count()));
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int const r = sd_bus_call_method(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &error, &reply, nullptr);
    sd_bus_error_free(&error);
    if (r < 0) {
        return std::nullopt;
    }
    Message answer(reply);
    char const* address = nullptr;
    if (sd_bus_message_read(reply, "s", &address) < 0 || address == nullptr || *address == '\0') {
        return std::nullopt;
    }
    return std::string(address);
}

std::vector<WindowDocument> accessible_documents(Candidate const& candidate, std::string const& address, std::chrono::milliseconds limit)
{
    std::vector<WindowDocument> documents(candidate.windows.size());
    Bus bus = connect(address, limit);
    if (!bus) {
        return documents;
    }
    Asking asking(bus.get(), std::chrono::steady_clock::now() + most_time);
    auto const applications = asking.children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"});
    if (!applications) {
        return documents;
    }
    std::vector<Frame> frames;
    std::size_t tried = 0;
    for (auto const& application : *applications) {
        if (++tried > most_applications || asking.late()) {
            break;
        }
        if (asking.pid_of(application.name) != candidate.pid) {
            continue;
        }
        // An application that does not answer in time is passed over, not waited for again.
        auto const top = asking.children(application);
        if (!top) {
            continue;
        }
        for (std::size_t i = 0; i < top->size() && i < most_frames; ++i) {
            Frame frame{asking.title((*top)[i]).value_or(""), asking.document_under((*top)[i])};
            if (!std::holds_alternative<std::monostate>(frame.document)) {
                frames.push_back(std::move(frame));
            }
        }
    }
    if (candidate.windows.size() == 1 && frames.size() == 1) {
        documents.front() = frames.front().document;
        return documents;
    }
    for (std::size_t w = 0; w < candidate.windows.size(); ++w) {
        for (auto& frame : frames) {
            if (!std::holds_alternative<std::monostate>(frame.document) && frame.title == candidate.windows[w].title) {
                documents[w] = std::exchange(frame.document, std::monostate{});
                break;
            }
        }
    }
    return documents;
}

}  // namespace computer::open
