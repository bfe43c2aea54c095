/*
 * Tests and the bus meet here through queues under one mutex. The constructor claims the name and
 * registers the handlers, then hands the connection to a single thread, which answers calls and
 * sends signals until the destructor stops it. Handlers append what they were sent to the records
 * that tests copy out. Clicks and closings go the other way: a test queues them, and the serving
 * thread emits them on its next turn or, for those meant to precede a reply, from inside the next
 * Notify call.
 */
#pragma once

// A small notification service of the tests' own on a private session bus: it records every call
// it was sent and clicks or closes notifications as the writer would.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <systemd/sd-bus.h>

namespace vorn_linux::testing {

// What a Notify call carried.
struct Received {
    // Zero asks for a new notification; any other value is the number of the one to replace.
    std::uint32_t replaces = 0;
    std::string summary;
    std::string body;
    // Flat pairs of key and label, as they travel on the bus: a body click and one button give
    // {"default", "", "reply", "Reply"}.
    std::vector<std::string> actions;
    // Stays empty when the call's hints hold no "category".
    std::string category;
};

class RecordingNotificationService {
public:
    RecordingNotificationService()
    {
        // The name is claimed and the object registered before the constructor returns, so a
        // client created afterwards finds an owner for the name. Calls that come in before the
        // thread runs wait on the connection until it processes them.
        if (sd_bus_open_user(&bus_) < 0 || sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0 ||
            sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     vtable, this) < 0) {
            throw std::runtime_error("the notification service could not start");
        }
        // Started in the body rather than in an initializer, because serve() uses the flag, the
        // mutex and the queues, which are declared after thread_ and would not be constructed yet.
        thread_ = std::thread([this] { serve(); });
    }

    ~RecordingNotificationService()
    {
        // The order matters: the thread uses bus_ until it has been joined, so the connection may
        // be released only after that. The join can last for the rest of a turn of serve(),
        // including its wait of up to 10 ms.
        stop_ = true;
        thread_.join();
        sd_bus_flush_close_unref(bus_);
    }

    std::vector<Received> received()
    {
        // The copy is made under the lock because notify() appends on the service's thread. It
        // appends before it replies, so a caller that has its reply finds its call in the list.
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::uint32_t> closed()
    {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    // A click on notification `id` (the service's number), on the body for "default".
    void click(std::uint32_t id, std::string key)
    {
        // Only queued here: an sd-bus connection must not be used from two threads at once, so the
        // emission is left to serve().
        std::lock_guard lock(mutex_);
        signals_.push_back({id, std::move(key)});
    }
    // A click on notification `id` sent while the service answers the next Notify call, before its
    // reply: the caller's bus reads it while it waits for that reply.
    void click_before_next_reply(std::uint32_t id, std::string key)
    {
        std::lock_guard lock(mutex_);
        before_reply_.push_back({id, std::move(key)});
    }
    // The writer closes notification `id` in the notification list.
    void close_by_writer(std::uint32_t id)
    {
        std::lock_guard lock(mutex_);
        signals_.push_back({id, std::nullopt});
    }

private:
    void serve()
    {
        while (!stop_) {
            // Each call handles at most one step, so it is repeated until nothing is left to do;
            // the handlers below run inside it, on this thread.
            while (sd_bus_process(bus_, nullptr) > 0) {
            }
            std::vector<std::pair<std::uint32_t, std::optional<std::string>>> signals;
            {
                // The queue is swapped out so that the lock is not held while signals are sent,
                // and a signal queued meanwhile is kept for the next turn.
                std::lock_guard lock(mutex_);
                signals.swap(signals_);
            }
            for (auto const& [id, key] : signals) {
                if (key) {
                    sd_bus_emit_signal(bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                       "ActionInvoked", "us", id, key->c_str());
                } else {
                    sd_bus_emit_signal(bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                       "NotificationClosed", "uu", id, 2u);
                }
            }
            // The timeout is in microseconds. Queuing a signal or setting stop_ does not wake this
            // wait, so its 10 ms bound how long either goes unnoticed.
            sd_bus_wait(bus_, 10'000);
        }
    }

    static int notify(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto* self = static_cast<RecordingNotificationService*>(self_pointer);
        Received received;
        char const *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        // Arguments are read strictly in the order of the Notify signature in the vtable. The
        // strings point into the message, hence the copies into `received`.
        sd_bus_message_read(m, "susss", &app, &received.replaces, &icon, &summary, &body);
        received.summary = summary;
        received.body = body;
        sd_bus_message_enter_container(m, 'a', "s");
        char const* action = nullptr;
        // The read returns 0 at the end of the array, which ends the loop.
        while (sd_bus_message_read(m, "s", &action) > 0) {
            received.actions.emplace_back(action);
        }
        sd_bus_message_exit_container(m);
        sd_bus_message_enter_container(m, 'a', "{sv}");
        while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            char const* key = nullptr;
            sd_bus_message_read(m, "s", &key);
            if (std::string_view(key) == "category") {
                char const* category = nullptr;
                sd_bus_message_read(m, "v", "s", &category);
                received.category = category;
            } else {
                // The value must be consumed even when it is of no interest: a container with
                // unread content cannot be exited, and the next hint would not be reached.
                sd_bus_message_skip(m, "v");
            }
            sd_bus_message_exit_container(m);
        }
        sd_bus_message_exit_container(m);
        std::uint32_t id;
        std::vector<std::pair<std::uint32_t, std::string>> before_reply;
        {
            std::lock_guard lock(self->mutex_);
            // A replacement keeps its number and a new notification takes the next. After four new
            // ones, 1 to 4, a call replacing 1 is answered with 1 and last_id_ stays 4. The number
            // is worked out before `received` is moved away.
            id = received.replaces != 0 ? received.replaces : ++self->last_id_;
            self->received_.push_back(std::move(received));
            before_reply.swap(self->before_reply_);
        }
        // Sent on the same connection ahead of the reply, so the caller's bus receives them in
        // that order. The swap above emptied the queue, so they accompany this one reply only.
        for (auto const& [clicked, key] : before_reply) {
            sd_bus_emit_signal(self->bus_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "ActionInvoked", "us", clicked, key.c_str());
        }
        return sd_bus_reply_method_return(m, "u", id);
    }

    static int close_notification(sd_bus_message* m, void* self_pointer, sd_bus_error*)
    {
        auto* self = static_cast<RecordingNotificationService*>(self_pointer);
        std::uint32_t id = 0;
        sd_bus_message_read(m, "u", &id);
        {
            std::lock_guard lock(self->mutex_);
            // Recorded before the reply, like Notify calls; no NotificationClosed signal is sent
            // in answer.
            self->closed_.push_back(id);
        }
        return sd_bus_reply_method_return(m, "");
    }

    static int capabilities(sd_bus_message* m, void*, sd_bus_error*)
    {
        // For an array the element count comes first and must match the strings that follow.
        return sd_bus_reply_method_return(m, "as", 2, "actions", "body");
    }

    // The signatures here and the reads in the handlers have to change together: sd-bus refuses a
    // call whose arguments differ from the signature before the handler runs.
    static constexpr sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", notify, 0),
        SD_BUS_METHOD("CloseNotification", "u", "", close_notification, 0),
        SD_BUS_METHOD("GetCapabilities", "", "as", capabilities, 0),
        SD_BUS_SIGNAL("ActionInvoked", "us", 0),
        SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
        SD_BUS_VTABLE_END,
    };

    sd_bus* bus_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::vector<std::uint32_t> closed_;
    // With a key the entry is a click, without one a closing by the writer.
    std::vector<std::pair<std::uint32_t, std::optional<std::string>>> signals_;
    std::vector<std::pair<std::uint32_t, std::string>> before_reply_;
    // Incremented before use, so the first number is 1 and 0 keeps its meaning of "replaces
    // nothing".
    std::uint32_t last_id_ = 0;
};

}  // namespace vorn_linux::testing
