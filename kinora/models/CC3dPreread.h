// A C3D file read on a thread of its own while the program starts: the file named on the command
// line is read as the windows come up, and the window that opens it takes the model read for it,
// provided the file is still the one that was read and the read had nothing to tell the user.
// Otherwise the window reads the file itself, as it would have without it.
#pragma once

#include "kinora/models/CC3d.h"

#include <string>

namespace kinora {

class CC3dPreread
{
public:
    // Starts reading path; nothing when a read was started already.
    static void Start(const std::string &path);
    // Moves the model read for path into into (messages going to into's sink as before) when the
    // read was of path, opened it without a message, the file has not changed since the read
    // began (device, inode, size, times) and no in-place save of it has left a record then or
    // since. False otherwise, into untouched. Waits for the read to end; the read is gone after,
    // taken or not.
    static bool Take(const std::string &path, CC3d &into);
};

} // namespace kinora
