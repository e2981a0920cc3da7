#pragma once
// How a scheduling run speaks with the user-interface thread it runs on: the engine
// yields at fixed points through a hook that the shell sets (to let the dialog's
// cancel button be pressed), and reads one shared cancel flag.

#include <functional>

namespace Module2 {
// Set by the scheduling-run dialog's cancel button; read by the run at its polls.
extern bool CancelRequested;
} // namespace Module2

namespace engine {

using YieldHook = std::function<void()>;
// The hook called at every yield point; none (a no-op) until the shell sets one.
void setYieldHook(YieldHook hook);
void yieldToEventLoop();

} // namespace engine
