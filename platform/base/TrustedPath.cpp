// Following a path one name at a time through checked folders.
#include "platform/base/TrustedPath.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace platform {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

bool isOwned(const struct stat &st)
{
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// A folder no one but its owner (the user or root) can change the entry of: closed to group and
// others, or sticky with the entry belonging to the user or root.
bool isSafeFolder(const struct stat &folder, const struct stat &entry)
{
    if (!isOwned(folder) || !S_ISDIR(folder.st_mode))
        return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return (folder.st_mode & S_ISVTX) != 0 && isOwned(entry);
}

// The names of a path, last first, so that the next one is at the back.
std::vector<std::string> namesLastFirst(const std::string &path)
{
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t slash = std::min(path.find('/', i), path.size());
        if (slash > i)
            names.push_back(path.substr(i, slash - i));
        i = slash + 1;
    }
    std::reverse(names.begin(), names.end());
    return names;
}

std::string joined(const std::string &folder, const std::string &name)
{
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The folders reached so far, from "/" down, each held open.
class FolderChain
{
public:
    struct Folder
    {
        int fd;
        struct stat st;
        std::string path;
        bool safe; // this folder and every one above it pass isSafeFolder
    };

    FolderChain() = default;
    ~FolderChain()
    {
        while (!m_folders.empty())
            pop();
    }
    FolderChain(const FolderChain &) = delete;
    FolderChain &operator=(const FolderChain &) = delete;

    void push(int fd, const struct stat &st, const std::string &path, bool safe)
    {
        try {
            m_folders.push_back({fd, st, path, safe});
        } catch (...) {
            ::close(fd); // held by nothing else
            throw;
        }
    }
    void pop()
    {
        ::close(m_folders.back().fd);
        m_folders.pop_back();
    }
    std::size_t depth() const { return m_folders.size(); }
    const Folder &last() const { return m_folders.back(); }

private:
    std::vector<Folder> m_folders;
};

int fail(TrustCheck &check, TrustProblem problem, std::string path)
{
    check.problem = problem;
    check.path = std::move(path);
    return -1;
}

// Whether the user may run a file of these mode bits, as the system decides for an execve.
bool mayExecute(const struct stat &st)
{
    if (::geteuid() == 0)
        return (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IXUSR) != 0;
    bool inGroup = st.st_gid == ::getegid();
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < n && !inGroup; ++i)
        inGroup = groups[static_cast<std::size_t>(i)] == st.st_gid;
    return (st.st_mode & (inGroup ? S_IXGRP : S_IXOTH)) != 0;
}

// Whether no one but the user or root can add a name to the folder: theirs and closed to group
// and others (a sticky folder lets anyone add a name of their own).
bool isClosedFolder(const std::string &path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && isOwned(st) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool failed(TrustCheck &check, TrustProblem problem, std::string path)
{
    fail(check, problem, std::move(path));
    return false;
}

// Follows path from "/" one name at a time through descriptors of the folders reached, up to the
// folder that holds its last name. Every folder on the way must pass isSafeFolder (strict), or a
// symbolic link is followed only where the link and every folder from "/" to it are the user's or
// root's and nobody else can change them (links). Gives the last folder's chain and the last name
// with what it is (exists false when it is missing), or false with check set.
struct LastName
{
    std::string name;
    std::string path;
    bool exists = false;
    struct stat st
    {
    };
    bool safe = false; // the folders from "/" to it and its own entry pass isSafeFolder
};

enum class Walk { Strict, Links };

bool walkTo(const std::string &path, Walk walk, FolderChain &chain, LastName &last,
            TrustCheck &check, std::string *link = nullptr)
{
    {
        const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st
        {
        };
        if (root < 0)
            return failed(check, TrustProblem::NotFound, "/");
        if (::fstat(root, &st) != 0) {
            ::close(root);
            return failed(check, TrustProblem::NotFound, "/");
        }
        chain.push(root, st, "/", true);
    }
    std::vector<std::string> names = namesLastFirst(path);
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name == ".")
            continue;
        if (name == "..") {
            // Back to the folder this one was reached from, which passed already.
            if (chain.depth() > 1)
                chain.pop();
            continue;
        }
        const FolderChain::Folder &folder = chain.last();
        const std::string entryPath = joined(folder.path, name);
        const int entry = ::openat(folder.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st
        {
        };
        if (entry < 0 && errno == ENOENT && names.empty() && walk == Walk::Links) {
            last = {name, entryPath, false, st, folder.safe};
            return true;
        }
        if (entry < 0)
            return failed(check, TrustProblem::NotFound, entryPath);
        if (::fstat(entry, &st) != 0) {
            ::close(entry);
            return failed(check, TrustProblem::NotFound, entryPath);
        }
        const bool safe = folder.safe && isSafeFolder(folder.st, st);
        if (!safe && walk == Walk::Strict) {
            ::close(entry);
            return failed(check, TrustProblem::UntrustedFolder, folder.path);
        }
        if (S_ISLNK(st.st_mode)) {
            if (!safe || !isOwned(st)) {
                ::close(entry);
                if (link)
                    *link = entryPath;
                return failed(check, TrustProblem::UntrustedFolder, folder.path);
            }
            // The link's own folder passed; what it names is followed from there on.
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(entry, "", target, sizeof target);
            ::close(entry);
            if (++links > kMaxLinks)
                return failed(check, TrustProblem::TooManyLinks, entryPath);
            if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target)
                return failed(check, TrustProblem::NotFound, entryPath);
            const std::string text(target, static_cast<std::size_t>(n));
            if (text.front() == '/') {
                while (chain.depth() > 1)
                    chain.pop();
            }
            const std::vector<std::string> more = namesLastFirst(text);
            names.insert(names.end(), more.begin(), more.end());
            continue;
        }
        if (!names.empty()) {
            if (!S_ISDIR(st.st_mode)) {
                ::close(entry);
                return failed(check, TrustProblem::NotFound, entryPath);
            }
            chain.push(entry, st, entryPath, safe);
            continue;
        }
        ::close(entry);
        last = {name, entryPath, true, st, safe};
        return true;
    }
    // The path ends in a folder ("/", or ".." and "." at its end).
    last = {".", chain.last().path, true, chain.last().st, chain.last().safe};
    return true;
}

// The user's working folder and path after it, for a path that does not start at "/".
std::string absolute(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here))
        return std::string();
    return std::string(here) + "/" + path;
}

// What both trusted opens do first: an absolute path followed through checked folders to its
// last name.
bool walkTrusted(const std::string &path, TrustCheck &check, FolderChain &chain, LastName &last)
{
    check = {};
    if (path.empty() || path.front() != '/')
        return failed(check, TrustProblem::NotAbsolute, path);
    return walkTo(path, Walk::Strict, chain, last, check);
}

} // namespace

int openTrustedFile(const std::string &path, TrustCheck &check)
{
    FolderChain chain;
    LastName last;
    if (!walkTrusted(path, check, chain, last))
        return -1;
    if (last.name == ".")
        return fail(check, TrustProblem::NotRegular, last.path);
    const std::string &entryPath = last.path;
    const struct stat &st = last.st;
    if (!S_ISREG(st.st_mode))
        return fail(check, TrustProblem::NotRegular, entryPath);
    if (!isOwned(st) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fail(check, TrustProblem::UntrustedFile, entryPath);
    // The file checked, now opened for reading: by a name in a folder only its owner can
    // change, and taken only when it is still the same file.
    check.path = entryPath; // no allocation once the file is open
    const int fd = ::openat(chain.last().fd, last.name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened
    {
    };
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev &&
        opened.st_ino == st.st_ino && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return fail(check, TrustProblem::NotFound, entryPath);
}

int openTrustedFolder(const std::string &path, TrustCheck &check)
{
    FolderChain chain;
    LastName last;
    if (!walkTrusted(path, check, chain, last))
        return -1;
    check.path = last.path; // no allocation once the folder is open
    const int fd = last.name == "."
                       ? ::openat(chain.last().fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                       : ::openat(chain.last().fd, last.name.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened
    {
    };
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != last.st.st_dev ||
        opened.st_ino != last.st.st_ino) {
        if (fd >= 0)
            ::close(fd);
        return fail(check,
                    S_ISDIR(last.st.st_mode) ? TrustProblem::NotFound : TrustProblem::NotRegular,
                    last.path);
    }
    if (opened.st_uid != ::geteuid() || (opened.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return fail(check, TrustProblem::UntrustedFolder, last.path);
    }
    return fd;
}

SaveTargetProblem resolveSaveTarget(const std::string &path, SaveTarget &target)
{
    target = {};
    const std::string full = absolute(path);
    if (full.empty())
        return SaveTargetProblem::NotFound;
    FolderChain chain;
    LastName last;
    TrustCheck check;
    std::string link;
    if (!walkTo(full, Walk::Links, chain, last, check, &link)) {
        if (!link.empty())
            return SaveTargetProblem::UntrustedLink;
        return check.problem == TrustProblem::TooManyLinks ? SaveTargetProblem::TooManyLinks
                                                           : SaveTargetProblem::NotFound;
    }
    if (last.name == "." || (last.exists && S_ISDIR(last.st.st_mode)))
        return SaveTargetProblem::NotRegular;
    const FolderChain::Folder &folder = chain.last();
    // Opened to be read as well where it may (its flush makes a rename durable).
    int fd = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fd = ::openat(folder.fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return SaveTargetProblem::NotFound;
    target.folder = fd;
    target.name = last.name;
    target.path = last.path;
    // Others may change what the folder holds: a second name of a file there may have been
    // linked in by them.
    target.sharedFolder = (folder.st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return SaveTargetProblem::None;
}

SaveTarget::~SaveTarget()
{
    if (folder >= 0)
        ::close(folder);
}

SaveTarget &SaveTarget::operator=(SaveTarget &&other) noexcept
{
    if (this != &other) {
        if (folder >= 0)
            ::close(folder);
        folder = std::exchange(other.folder, -1);
        name = std::move(other.name);
        path = std::move(other.path);
        sharedFolder = other.sharedFolder;
    }
    return *this;
}

int openTrustedProgram(const std::string &path, TrustCheck &check)
{
    const int fd = openTrustedFile(path, check);
    if (fd < 0) {
        // The walk reached the folder of the missing name through folders no one else can
        // change, so that folder's own mode decides whether anyone else could add the name.
        if (check.problem == TrustProblem::NotFound && !check.path.empty()) {
            const std::size_t slash = check.path.find_last_of('/');
            const std::string folder = slash == 0 ? "/" : check.path.substr(0, slash);
            if (slash != std::string::npos && !isClosedFolder(folder)) {
                check.problem = TrustProblem::UntrustedFolder;
                check.path = folder;
            }
        }
        return -1;
    }
    struct stat st
    {
    };
    TrustProblem problem = TrustProblem::None;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        problem = TrustProblem::NotRegular;
    else if (!isOwned(st) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        problem = TrustProblem::UntrustedFile;
    else if (!mayExecute(st))
        problem = TrustProblem::NotRegular;
    if (problem == TrustProblem::None)
        return fd;
    ::close(fd);
    check.problem = problem;
    return -1;
}

bool isTrustedFile(const std::string &path, TrustCheck *check)
{
    TrustCheck local;
    const int fd = openTrustedFile(path, check ? *check : local);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace platform
