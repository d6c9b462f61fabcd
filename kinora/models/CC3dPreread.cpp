// The read that runs while the program starts, and its hand-over.
#include "kinora/models/CC3dPreread.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <sys/stat.h>

namespace kinora {

namespace {

// What tells a file apart and changes with every write to it.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const std::string &path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The same path however it is written.
std::string canonical(const std::string &path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

// Whether anything was said during the read.
class CountingSink : public platform::MessageSink
{
public:
    platform::MessageAnswer show(std::string_view text, platform::MessageIcon icon,
                                 platform::MessageButtons buttons) override
    {
        ++m_nShown;
        return platform::silentMessages().show(text, icon, buttons);
    }
    int shown() const { return m_nShown; }
    void forget() { m_nShown = 0; }

private:
    int m_nShown = 0;
};

struct Preread
{
    std::mutex lock; // Start and Take may come from different threads
    std::thread reader;
    std::string path;
    std::optional<FileIdentity> before;
    CountingSink messages;
    std::unique_ptr<CC3d> model;
    bool ok = false;

    ~Preread()
    {
        if (reader.joinable())
            reader.join();
    }
};

Preread &preread()
{
    static Preread p;
    return p;
}

} // namespace

void CC3dPreread::Start(const std::string &path)
{
    Preread &p = preread();
    const std::lock_guard<std::mutex> hold(p.lock);
    if (p.reader.joinable() || p.model)
        return;
    p.path = canonical(path);
    p.before = identityOf(p.path);
    // A file that a save may have left half written is read once the recovery has settled it.
    if (!p.before || platform::hasSaveRecords(p.path))
        return;
    p.messages.forget();
    p.model = std::make_unique<CC3d>(&p.messages);
    p.model->SetFileName(p.path);
    try {
        p.reader = std::thread([&p] { p.ok = p.model->Open() && identityOf(p.path) == p.before; });
    } catch (const std::system_error &) {
        p.model.reset(); // no thread to be had: the window reads the file itself
    }
}

bool CC3dPreread::Take(const std::string &path, CC3d &into)
{
    Preread &p = preread();
    const std::lock_guard<std::mutex> hold(p.lock);
    if (p.reader.joinable())
        p.reader.join();
    std::unique_ptr<CC3d> model = std::move(p.model);
    const bool taken = model && p.ok && p.messages.shown() == 0 && canonical(path) == p.path &&
                       identityOf(p.path) == p.before && !platform::hasSaveRecords(p.path);
    p.ok = false;
    if (!taken)
        return false;
    platform::MessageSink *sink = into.GetMessageSink();
    into = std::move(*model);
    into.SetMessageSink(sink);
    into.SetFileName(path);
    return true;
}

} // namespace kinora
