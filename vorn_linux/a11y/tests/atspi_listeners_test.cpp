// Which events clients listen for, as the registry lists their types.

#include <gtest/gtest.h>

#include "vorn_linux/a11y/atspi_listeners.h"

namespace vorn_linux::atspi {
namespace {

using Kind = Event::Kind;

// Each row registers a single type on a fresh EventListeners and asks about a single event, so no
// registration from one row can answer for another.
TEST(EventListeners, AnEventIsWantedWhenAListenedTypeTakesIt)
{
    // The insert and delete events differ only in their detail, which shows that the third part of
    // a listened type is compared with it.
    Event const inserted{1, Kind::TextChanged, "insert", 0, 1, std::string("a")};
    Event const deleted{1, Kind::TextChanged, "delete", 0, 1, std::string("a")};
    Event const caret{1, Kind::TextCaretMoved, "", 1, 0, {}};
    Event const focus{1, Kind::Focus, "", 0, 0, {}};
    Event const selection{1, Kind::TextSelectionChanged, "", 0, 0, {}};
    struct Case {
        char const* listened;
        EventType sent;
        bool wanted;
    };
    // A part the client leaves out, or writes as *, takes anything: object:text-changed takes both
    // insert and delete, while object:text-changed:insert refuses delete. Case and hyphens don't
    // count, so Object:TextChanged:Insert filters just as object:text-changed:insert does. Focus
    // goes out under its own class, which is why object:state-changed:focused doesn't take it.
    Case const cases[] = {
        {"object:text-changed", type_of(inserted), true},
        {"object:text-changed:insert", type_of(inserted), true},
        {"object:text-changed:insert", type_of(deleted), false},
        // The registry's own spelling of the types clients register.
        {"Object:TextChanged:Insert", type_of(inserted), true},
        {"Object:TextChanged:Insert", type_of(deleted), false},
        {"Object:TextCaretMoved:", type_of(caret), true},
        {"Focus::", type_of(focus), true},
        {"Window:Activate:", window_type(true), true},
        {"Window:Activate:", window_type(false), false},
        {"object:", type_of(caret), true},
        {"object", type_of(selection), true},
        {"object:*:insert", type_of(inserted), true},
        {"object:text-caret-moved", type_of(inserted), false},
        {"focus:", type_of(focus), true},
        {"Focus:Focus", type_of(focus), true},
        {"object:state-changed:focused", type_of(focus), false},
        {"window:activate", window_type(true), true},
        {"window:activate", window_type(false), false},
        {"window:", window_type(false), true},
        {"", type_of(caret), true},
        {"document:load-complete", type_of(caret), false},
    };
    for (Case const& c : cases) {
        EventListeners listeners;
        // The registered type would not take a caret move, so the true result below comes from the
        // list being unread: add alone doesn't start the filtering, replace does.
        listeners.add(":1.5", "object:state-changed:focused");
        EXPECT_TRUE(listeners.want(type_of(caret))) << "until the registry's list is read every event is sent";
        EventListeners read;
        read.replace({{":1.5", c.listened}});
        EXPECT_EQ(read.want(c.sent), c.wanted) << c.listened << " " << c.sent.klass << ":" << c.sent.major << ":" << c.sent.minor;
    }
}

// Clients' caches of the tree follow the children, properties and states without registering.
TEST(EventListeners, WhatKeepsCachesIsSentToAnyone)
{
    EventListeners listeners;
    // An empty list still counts as read. Without this call every event would be wanted and the
    // checks below would prove nothing about caches.
    listeners.replace({});
    // any() tells only of registrations, so it is false even while want() is true for the three
    // events below.
    EXPECT_FALSE(listeners.any());
    for (Event const& e : {Event{1, Kind::ChildrenChanged, "add", 0, 0, std::uint64_t(2)},
                           Event{1, Kind::PropertyChange, "accessible-name", 0, 0, std::string("Keep")},
                           Event{1, Kind::StateChanged, "focused", 1, 0, {}}}) {
        EXPECT_TRUE(listeners.want(type_of(e))) << e.detail;
    }
    EXPECT_FALSE(listeners.want(type_of(Event{1, Kind::TextCaretMoved, "", 1, 0, {}})));
    EXPECT_FALSE(listeners.want(window_type(true)));
}

// Registrations come and go one at a time; a type two clients listen for stays wanted until both
// went.
TEST(EventListeners, ATypeIsWantedWhileAnyClientListensForIt)
{
    EventType const caret = type_of(Event{1, Kind::TextCaretMoved, "", 1, 0, {}});
    EventListeners listeners;
    // Starts the filtering, without which the caret would still be wanted after both clients went.
    listeners.replace({});
    listeners.add(":1.5", "object:text-caret-moved");
    listeners.add(":1.6", "object:text-caret-moved");
    EXPECT_TRUE(listeners.want(caret));
    listeners.remove(":1.5", "object:text-caret-moved");
    EXPECT_TRUE(listeners.want(caret));
    listeners.remove(":1.6", "object:text-changed");
    EXPECT_TRUE(listeners.want(caret)) << "another type went";
    // Removal matches types as loosely as listening does: this spelling takes away what was added
    // as object:text-caret-moved.
    listeners.remove(":1.6", "Object:TextCaretMoved");
    EXPECT_FALSE(listeners.want(caret));
    EXPECT_FALSE(listeners.any());

    // A client that left the bus takes every type it listened for with it.
    listeners.add(":1.7", "Object:TextCaretMoved");
    listeners.add(":1.7", "Window:Activate");
    listeners.add(":1.8", "Focus:");
    // One call drops both of :1.7's registrations and leaves :1.8's focus in place.
    listeners.remove(":1.7", "");
    EXPECT_FALSE(listeners.want(caret));
    EXPECT_FALSE(listeners.want(window_type(true)));
    EXPECT_TRUE(listeners.want(type_of(Event{1, Kind::Focus, "", 0, 0, {}})));
}

}  // namespace
}  // namespace vorn_linux::atspi
