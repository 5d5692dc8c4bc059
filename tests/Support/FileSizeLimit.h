// Test helper: a full disk for the whole process, made with a tiny file-size limit for as long as
// the object lives. Writes beyond the limit fail (EFBIG) instead of raising SIGXFSZ.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace OrvikTest {

class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        m_set = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = m_previous;
        tiny.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~CFileSizeLimit() {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool IsSet() const { return m_set; }

private:
    struct rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_set = false;
};

} // namespace OrvikTest
