// The folder walk of a search.
#include "seekwell/CollectC3dFiles.h"

#include "common/PathParts.h"
#include "platform/base/AsciiText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace seekwell {

namespace {

enum class EntryKind { Skip, Folder, File };

// What an entry of the open folder is, without following a link to a folder.
EntryKind KindOf(int folderFd, const dirent &entry)
{
    unsigned char type = entry.d_type;
    struct stat st;
    if (type == DT_UNKNOWN) {
        if (::fstatat(folderFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Skip;
        type = S_ISDIR(st.st_mode)   ? DT_DIR
               : S_ISLNK(st.st_mode) ? DT_LNK
               : S_ISREG(st.st_mode) ? DT_REG
                                     : DT_FIFO;
    }
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type == DT_REG)
        return EntryKind::File;
    if (type == DT_LNK) {
        // A link counts as a file when it leads to a regular file; a link to a folder is
        // never walked.
        if (::fstatat(folderFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            return EntryKind::File;
    }
    return EntryKind::Skip;
}

} // namespace

void CollectC3dFiles(const std::string &folder, std::vector<std::string> &files, bool recurse)
{
    if (folder.empty())
        return;
    const std::string base = folder.back() == '/' ? folder : folder + '/';
    DIR *listing = ::opendir(base.c_str());
    if (!listing)
        return;
    const int fd = ::dirfd(listing);
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        switch (KindOf(fd, *entry)) {
        case EntryKind::Folder:
            if (recurse)
                CollectC3dFiles(base + std::string(name), files, recurse);
            break;
        case EntryKind::File: {
            std::string path = base + std::string(name);
            if (platform::equalNoCase(common::SplitPathExt(path), ".C3D"))
                files.push_back(std::move(path));
            break;
        }
        case EntryKind::Skip:
            break;
        }
    }
    ::closedir(listing);
}

} // namespace seekwell
