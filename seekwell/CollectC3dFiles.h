// The folder walk of a search: the C3D files of a folder and, when asked, of its subfolders.
#pragma once

#include <string>
#include <vector>

namespace seekwell {

// Appends to files the full paths of the C3D files (extension ".c3d" in any case) in folder,
// in the order the file system lists them; with recurse, each subfolder is walked where it is
// listed, so that its files enter the list at that point. Only regular files are taken (also
// through a link to one): a pipe or a device named x.c3d is passed over. Links to folders are
// not followed, so a link back up the tree cannot make the walk endless. A folder that cannot
// be listed adds nothing; an empty folder text adds nothing either (the caller asks for one).
void CollectC3dFiles(const std::string &folder, std::vector<std::string> &files, bool recurse);

} // namespace seekwell
