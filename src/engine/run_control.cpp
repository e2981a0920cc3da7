/*
 * Keeps the run's process-wide state: a cancel flag and one replaceable yield hook, skipped while
 * empty.
 */
#include "run_control.h"

namespace Module2 {
bool CancelRequested = false;
} // namespace Module2

namespace engine {

namespace {
YieldHook &hook()
{
    static YieldHook h;
    return h;
}
} // namespace

void setYieldHook(YieldHook h) { hook() = std::move(h); }

void yieldToEventLoop()
{
    if (hook())
        hook()();
}

} // namespace engine
