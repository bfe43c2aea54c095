#pragma once

// The framework speaks of tasks, executors, channels and the dispatcher in the task runtime's
// names, taken over as its own: `vorn::Task` is `runtime::Task`. The runtime's internals (its
// `detail`) stay under its own name.

#include "runtime/any_box.h"
#include "runtime/channel.h"
#include "runtime/dispatcher.h"
#include "runtime/executor.h"
#include "runtime/function_ref.h"
#include "runtime/instant.h"
#include "runtime/runnable.h"
#include "runtime/subscription.h"
#include "runtime/task.h"
#include "runtime/type_id.h"

namespace vorn {

using runtime::AnyBox;
using runtime::BackgroundExecutor;
using runtime::Duration;
using runtime::ForegroundExecutor;
using runtime::FunctionRef;
using runtime::Instant;
using runtime::LocalExecutor;
using runtime::NoKey;
using runtime::NoKeyHash;
using runtime::oneshot;
using runtime::OneshotReceiver;
using runtime::OneshotSender;
using runtime::or_stop;
using runtime::OrStop;
using runtime::Parker;
using runtime::PlatformClock;
using runtime::PlatformDispatcher;
using runtime::PlatformScheduler;
using runtime::Priority;
using runtime::Receiver;
using runtime::Runnable;
using runtime::Sender;
using runtime::SubscriberSet;
using runtime::Subscription;
using runtime::Task;
using runtime::TaskMaker;
using runtime::TaskOutput;
using runtime::Timer;
using runtime::type_name;
using runtime::TypeId;
using runtime::unbounded;
using runtime::Waker;

}  // namespace vorn
