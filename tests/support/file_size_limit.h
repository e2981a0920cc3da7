#pragma once
// A full disk for file writes, without privilege: while a FileSizeLimit lives, no file
// of this process may grow past the given size. A write beyond it is cut short and
// the next one fails with EFBIG, as a write on a full disk first runs short and then
// fails with ENOSPC. SIGXFSZ, which would end the process, is ignored meanwhile.
// Output through pipes (the test runner's) is not affected; keep the scope small.

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0) << "cannot limit the file size";
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace testsupport
