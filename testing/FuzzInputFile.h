// Files of a fuzz target: a folder of its own under $TMPDIR (else /tmp), made once a process and
// removed with what it holds at exit, and in it a file that holds the current fuzz input, so that
// the readers' open-by-path roads are fuzzed as well as their in-memory ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace testing_support {

// The folder, made with mkdtemp on first use; the process aborts when it cannot be made. What the
// target writes goes in it; a run that ends normally (libFuzzer exits through exit()) removes it.
inline const std::string &fuzzFolder()
{
    // Kept to the end of the process, for the clean-up at exit.
    static const std::string *made = new std::string([] {
        const char *dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/kvq-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fuzzFolder(), ec);
        });
        return pattern;
    }());
    return *made;
}

class FuzzInputFile
{
public:
    FuzzInputFile()
        : m_path(fuzzFolder() + "/input.c3d"),
          m_fd(::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {}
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
