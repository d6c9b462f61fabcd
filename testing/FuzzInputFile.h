// A file that holds the current fuzz input, so that the readers' open-by-path roads are fuzzed
// as well as their in-memory ones. One file per process, rewritten for every input, removed at
// exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace testing_support {

class FuzzInputFile
{
public:
    FuzzInputFile()
    {
        const char *dir = std::getenv("TMPDIR");
        m_path = std::string(dir && *dir ? dir : "/tmp") + "/fuzz-input-XXXXXX.c3d";
        m_fd = ::mkstemps(m_path.data(), 4);
    }
    ~FuzzInputFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
    }
    FuzzInputFile(const FuzzInputFile &) = delete;
    FuzzInputFile &operator=(const FuzzInputFile &) = delete;

    // Replaces the file's bytes with the input; false when it cannot.
    bool write(const std::uint8_t *data, std::size_t size)
    {
        if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0)
            return false;
        std::size_t done = 0;
        while (done < size) {
            const ::ssize_t n = ::pwrite(m_fd, data + done, size - done, off_t(done));
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace testing_support
