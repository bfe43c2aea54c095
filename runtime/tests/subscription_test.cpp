// Subscriber sets changed during their own notifications.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/subscription.h"

namespace runtime {
namespace {

// A set of named callbacks over one key; each callback records its call and runs an optional
// action that may register or drop subscriptions of the same set.
struct Fixture {
    using Set = SubscriberSet<int, std::function<bool()>>;
    Set set;
    // The names called since the last `notify` began, in call order.
    std::vector<std::string> calls;
    // Declared after the set, so the subscriptions are destroyed while the set still exists. An
    // index from `add` stays valid because `drop` empties a slot without erasing it.
    std::vector<std::optional<Subscription>> subscriptions;

    // Registers a callback under key 1 and returns its index for `drop`. `keep` is the callback's
    // answer, where false asks for removal; with `activate` false the subscriber stays inactive
    // and is skipped.
    std::size_t add(std::string name, std::function<void()> action = {}, bool keep = true, bool activate = true)
    {
        auto [subscription, activation] = set.insert(1, [this, name, action, keep] {
            calls.push_back(name);
            // Calling an empty std::function throws, and most callbacks here have no action.
            if (action) {
                action();
            }
            return keep;
        });
        if (activate) {
            activation();
        }
        // The handle has to be kept: letting it go would unregister the callback at once.
        subscriptions.emplace_back(std::move(subscription));
        return subscriptions.size() - 1;
    }
    void drop(std::size_t index) { subscriptions[index].reset(); }
    // Runs one round over key 1 and returns a copy of the names called, so a later round can't
    // change an earlier result.
    std::vector<std::string> notify()
    {
        calls.clear();
        set.retain(1, [](auto& callback) { return callback(); });
        return calls;
    }
};

using Calls = std::vector<std::string>;

TEST(SubscriberSetTest, DroppingSubscriptionsDuringANotification)
{
    {
        Fixture f;
        // Captured by reference because the index is known only once `add` returns, after the
        // callback was made.
        std::size_t self = 0;
        self = f.add("a", [&] { f.drop(self); });
        f.add("b");
        EXPECT_EQ(f.notify(), (Calls{"a", "b"})) << "a callback that drops itself is called this time";
        EXPECT_EQ(f.notify(), (Calls{"b"}));
    }
    {
        Fixture f;
        // Index 1 is "b", which doesn't exist yet; the index is looked up only when "a" runs.
        f.add("a", [&] { f.drop(1); });
        f.add("b");
        EXPECT_EQ(f.notify(), (Calls{"a"})) << "a later subscriber dropped meanwhile is not called";
        EXPECT_EQ(f.notify(), (Calls{"a"}));
    }
    {
        Fixture f;
        f.add("a");
        f.add("b", [&] { f.drop(0); });
        EXPECT_EQ(f.notify(), (Calls{"a", "b"}));
        EXPECT_EQ(f.notify(), (Calls{"b"})) << "an earlier subscriber dropped meanwhile is never called again";
    }
}

TEST(SubscriberSetTest, SubscribersAddedDuringANotificationFollowAfterIt)
{
    Fixture f;
    bool added = false;
    f.add("a", [&] {
        // Without this guard every round would register another "late".
        if (!added) {
            added = true;
            f.add("late");
        }
    });
    f.add("b");
    EXPECT_EQ(f.notify(), (Calls{"a", "b"}));
    EXPECT_EQ(f.notify(), (Calls{"a", "b", "late"}));
}

TEST(SubscriberSetTest, NotifyingAKeyFromItsOwnNotificationSeesOnlyNewSubscribers)
{
    Fixture f;
    Calls inner;
    bool nested = false;
    f.add("a", [&] {
        if (!nested) {
            nested = true;
            f.add("new");
            // Calls `retain` directly because `notify` would clear the outer round's calls. This
            // visitor counts the subscriber without running it, so "new" is missing from the outer
            // result.
            f.set.retain(1, [&](auto&) {
                inner.push_back("called");
                return true;
            });
        }
    });
    EXPECT_EQ(f.notify(), (Calls{"a"}));
    EXPECT_EQ(inner.size(), 1u) << "only the subscriber added since the outer notification began is seen";
    EXPECT_EQ(f.notify(), (Calls{"a", "new"}));
}

TEST(SubscriberSetTest, InactiveSubscribersAreSkippedAndRemoveDiscardsThem)
{
    Fixture f;
    f.add("active");
    f.add("inactive", {}, true, false);
    EXPECT_EQ(f.notify(), (Calls{"active"}));
    // `remove` hands back the callbacks of active subscribers only, so one of the two comes back,
    // and it can still be called.
    auto removed = f.set.remove(1);
    ASSERT_EQ(removed.size(), 1u);
    removed[0]();
    EXPECT_EQ(f.calls.back(), "active");
    EXPECT_FALSE(f.set.contains_key(1));
}

TEST(SubscriberSetTest, CallbacksAnsweringFalseAreRemovedAndEmptyKeysDisappear)
{
    Fixture f;
    f.add("once", {}, false);
    EXPECT_EQ(f.notify(), (Calls{"once"}));
    EXPECT_FALSE(f.set.contains_key(1));
    EXPECT_EQ(f.notify(), (Calls{}));
    // A key that has disappeared can be registered again like a new one.
    f.add("again");
    EXPECT_EQ(f.notify(), (Calls{"again"}));
}

TEST(SubscriberSetTest, DroppingASubscriptionAfterItsKeyWasRemovedDoesNothing)
{
    Fixture f;
    f.add("a");
    (void)f.set.remove(1);
    f.drop(0);
    EXPECT_TRUE(f.set.is_empty());
}

TEST(SubscriberSetTest, DetachedSubscriptionsStayRegistered)
{
    Fixture f;
    std::size_t index = f.add("kept");
    f.subscriptions[index]->detach();
    // After `detach` the handle no longer controls the registration, so destroying it leaves
    // "kept" in place.
    f.drop(index);
    EXPECT_EQ(f.notify(), (Calls{"kept"}));
}

}  // namespace
}  // namespace runtime
