// Helpers every test suite uses.
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir()
{
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates the folder. On failure
    // m_path stays empty, the destructor does nothing, and file() gives "/" + name.
    std::string pattern = (fs::temp_directory_path() / "kvq-test-XXXXXX").string();
    if (char *made = mkdtemp(pattern.data()))
        m_path = made;
    else
        ADD_FAILURE() << "cannot create a temporary folder";
}

TempDir::~TempDir()
{
    if (m_path.empty())
        return;
    // Errors end the walk and are ignored instead of thrown, as a destructor must not throw.
    std::error_code ec;
    // Folders a test made read-only must become writable again to be removed.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TempDir::file(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string makeFifo(const TempDir &dir, std::string_view name)
{
    const std::string path = dir.file(name);
    // The path is returned even when mkfifo fails; the added failure reports it.
    if (::mkfifo(path.c_str(), 0600) != 0)
        ADD_FAILURE() << "cannot make the named pipe " << path;
    return path;
}

// alarm replaces any alarm already pending.
ScopedAlarm::ScopedAlarm(unsigned seconds)
{
    ::alarm(seconds);
}

// Cancels the pending alarm, so a test that finishes in time is not ended.
ScopedAlarm::~ScopedAlarm()
{
    ::alarm(0);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::string path = file(name);
    // An existing file of that name is truncated. A failed open or write leaves the stream failed,
    // which is checked after the write.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
    return path;
}

ScopedEnv::ScopedEnv(const char *name, const std::string &value) : m_name(name)
{
    // The old value is kept, so the destructor can restore it, or unset the variable when it did
    // not exist.
    if (const char *old = std::getenv(name))
        m_old = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

// Members start in declaration order: the TempDir first, then the folder names drawn from it, then
// the variables pointing at them. Destruction runs in reverse, so the variables are restored
// before the folders are removed.
ScopedConfigHome::ScopedConfigHome()
    : m_user(m_dir.file("user")), m_machine(m_dir.file("machine")),
      m_home("XDG_CONFIG_HOME", m_user), m_dirs("XDG_CONFIG_DIRS", m_machine + ":/nonexistent")
{
    fs::create_directories(m_user);
    fs::create_directories(m_machine);
}

std::string corpusFolder()
{
    return KVQ_CORPUS_DIR;
}

void corpusFile(std::string_view relative, std::string &path)
{
    // Cleared first, so a skipped or failed call leaves path empty. FAIL and GTEST_SKIP only
    // return from this function, which is why the caller checks.
    path.clear();
    const std::string candidate = corpusFolder() + "/" + std::string(relative);
    if (fs::is_regular_file(candidate)) {
        path = candidate;
        return;
    }
    const char *ci = std::getenv("CI");
    // Only the exact value "true" fails; any other value, or none, skips.
    if (ci && std::string_view(ci) == "true")
        FAIL() << "the shared corpus file " << candidate << " is missing";
    GTEST_SKIP() << "the shared corpus is not beside this checkout: " << candidate;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

platform::MessageAnswer RecordingMessageSink::show(std::string_view text,
                                                   platform::MessageIcon icon,
                                                   platform::MessageButtons buttons)
{
    entries.push_back({std::string(text), icon, buttons});
    // Queued answers are used in order whatever the buttons. After that RetryCancel answers
    // Cancel, so a retry loop ends.
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (buttons) {
    case platform::MessageButtons::YesNo:
    case platform::MessageButtons::YesNoCancel:
        return platform::MessageAnswer::Yes;
    case platform::MessageButtons::RetryCancel:
        return platform::MessageAnswer::Cancel;
    default:
        return platform::MessageAnswer::Ok;
    }
}

std::vector<std::string> RecordingMessageSink::texts() const
{
    std::vector<std::string> all;
    for (const auto &entry : entries)
        all.push_back(entry.text);
    return all;
}

void RecordingProgress::beginProgress(int lo, int up, int st, bool cancel, std::string_view text)
{
    ++begins;
    shown = true;
    showCancel = cancel;
    lower = lo;
    upper = up;
    step = st;
    textsSet.emplace_back(text);
}

void RecordingProgress::setProgressRange(int lo, int up)
{
    lower = lo;
    upper = up;
}

void RecordingProgress::setProgressPos(int pos)
{
    positions.push_back(pos);
}

void RecordingProgress::stepProgress()
{
    ++steps;
}

void RecordingProgress::setProgressText(std::string_view text)
{
    textsSet.emplace_back(text);
}

bool RecordingProgress::isProgressCancelled()
{
    // True only at the poll numbered cancelAtPoll. With 3: false, false, true, then false again.
    ++polls;
    return cancelAtPoll > 0 && polls == cancelAtPoll;
}

void RecordingProgress::endProgress()
{
    ++ends;
    shown = false;
}

ScopedLocale::ScopedLocale(const char *name)
    : m_old(std::setlocale(LC_ALL, nullptr)), m_ok(std::setlocale(LC_ALL, name) != nullptr)
{}

ScopedLocale::~ScopedLocale()
{
    std::setlocale(LC_ALL, m_old.c_str());
}

std::size_t entriesIn(const std::string &folder)
{
    std::size_t n = 0;
    // Entries directly in the folder, without recursion; a missing folder throws.
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(folder))
        ++n;
    return n;
}

std::string writeInReadOnlyFolder(const TempDir &dir, std::string_view name, std::string_view bytes,
                                  mode_t mode)
{
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directory(dir.file("ro"));
    fs::create_directory(dir.file("cache"));
    ::chmod(dir.file("cache").c_str(), 01777);
    // Written before "ro" is made read-only, when the file can still be created.
    const std::string path = dir.write("ro/" + std::string(name), bytes);
    ::chmod(path.c_str(), mode);
    ::chmod(dir.file("ro").c_str(), 0555);
    return path;
}

bool pageMapped(const void *p)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    // Rounds p down to its page: with 4096-byte pages, 0x1234 becomes 0x1000. mincore fails for an
    // unmapped page, so success means mapped.
    return mincore(reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(p) / page * page), 1,
                   &resident) == 0;
}

std::uint64_t residentBytes(const void *begin, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(begin) + bytes;
    std::uint64_t resident = 0;
    // A page at a time: mincore refuses a range with any page not mapped.
    for (std::uintptr_t at = first; at < end; at += page) {
        unsigned char in = 0;
        // Bit 0 of the result marks the page as resident. With 0x1000-byte pages, begin 0x1800 and
        // 0x1000 bytes check the pages at 0x1000 and 0x2000.
        if (mincore(reinterpret_cast<void *>(at), page, &in) == 0 && (in & 1) != 0)
            resident += page;
    }
    return resident;
}

std::uint64_t processStatusBytes(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(key.size())) * 1024;
    return 0;
}

bool withAddressSpaceLimit(std::uint64_t headroom, const std::function<void()> &run)
{
    rlimit old{};
    if (getrlimit(RLIMIT_AS, &old) != 0)
        return false;
    // Only the soft limit changes, and the hard limit is kept, so the old limit can be set again
    // afterwards.
    rlimit tight = old;
    tight.rlim_cur = processStatusBytes("VmSize") + headroom;
    if (setrlimit(RLIMIT_AS, &tight) != 0)
        return false;
    run();
    setrlimit(RLIMIT_AS, &old);
    return true;
}

} // namespace testing_support
