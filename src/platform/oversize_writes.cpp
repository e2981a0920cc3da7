/*
 * Ignores SIGXFSZ for the whole process, so oversize writes return errors.
 */
#include "oversize_writes.h"

#include <csignal>

namespace platform {

void failOversizeWritesInsteadOfEnding() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace platform
