// Whether a file can be trusted to say what the user's programs load or run: the file, every
// folder from "/" down to it and every symbolic link on the way (with the folders that hold the
// link) belong to the user or root, and no one else can change them. No one else can change a
// folder when it is closed to group and others, or when it is sticky (as /tmp is) and the entry
// that leads on belongs to the user or root; a folder others may write without the sticky bit
// lets them rename or replace anything below it. The file itself must be a regular file closed
// to group and others.
#pragma once

#include <string>
#include <utility>

namespace platform {

enum class TrustProblem {
    None,
    NotAbsolute,     // the path does not start at "/"
    NotFound,        // a name on the way is missing or no folder
    NotRegular,      // the file is a folder, a named pipe, a device ...
    TooManyLinks,    // links lead on and on
    UntrustedFolder, // a folder on the way belongs to another user or others may change it
    UntrustedFile    // the file belongs to another user, or group or others may write it
};

struct TrustCheck
{
    TrustProblem problem = TrustProblem::None;
    // The folder or the file the problem is with, or the file reached when there is none: a
    // path without links, as it was found.
    std::string path;
};

// Opens path for reading once every check above has passed. The path is followed one name at a
// time from "/", through descriptors of the very folders checked, and a link only once the
// folder that holds it has passed, so that the file opened is the one checked whatever is
// renamed or linked meanwhile. Gives the descriptor (close-on-exec, the caller closes it), or -1
// when the file cannot be trusted or found; check tells why.
int openTrustedFile(const std::string &path, TrustCheck &check);

// The same checks without keeping the file open.
bool isTrustedFile(const std::string &path, TrustCheck *check = nullptr);

// Opens the folder path names (read-only, close-on-exec) once every folder from "/" down to it
// passes the checks above and it is the user's own, closed to group and others; -1 otherwise,
// check telling why.
int openTrustedFolder(const std::string &path, TrustCheck &check);

// Where a save writes: the folder that holds the file, held open, and the file's name in it.
struct SaveTarget
{
    SaveTarget() = default;
    ~SaveTarget();
    SaveTarget(SaveTarget &&other) noexcept { *this = std::move(other); }
    SaveTarget &operator=(SaveTarget &&other) noexcept;
    SaveTarget(const SaveTarget &) = delete;
    SaveTarget &operator=(const SaveTarget &) = delete;

    int folder = -1;           // the folder (read-only where it may be read, else O_PATH)
    std::string name;          // the file's name in it
    std::string path;          // the path reached, links followed, for messages
    bool sharedFolder = false; // group or others may write the folder
};

enum class SaveTargetProblem {
    None,
    NotFound,     // a folder on the way is missing or cannot be opened
    NotRegular,   // the path names a folder
    TooManyLinks, // links lead on and on
    UntrustedLink // a link on the way that another user could have placed: not followed
};

// Follows path (a relative one from the working folder) one name at a time from "/" through
// descriptors of the folders reached. A symbolic link is followed only where the link and every
// folder from "/" to it belong to the user or root and no one else can change them (in a sticky
// folder, a link of the user or root), so that no other user can lead a save elsewhere; a link
// that another user could have placed is refused. The last name may be missing (a new file).
SaveTargetProblem resolveSaveTarget(const std::string &path, SaveTarget &target);

// Opens a program that a setting names, to be started from the descriptor it gives (never by
// the path again): openTrustedFile's walk, then, through that descriptor, a regular file of the
// user or root that no one else may write and that the user may execute (NotRegular when the
// user may not). A name missing from a folder that someone else may change is UntrustedFolder,
// not NotFound: another user could put a program there under that name at any moment.
int openTrustedProgram(const std::string &path, TrustCheck &check);

} // namespace platform
