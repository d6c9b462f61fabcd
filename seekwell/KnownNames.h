// The known-names list of the wizard: group names, and group and parameter names joined by ":",
// as the user chose them. It is kept in the file seekwell.ini, one entry per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seekwell {

class KnownNames
{
public:
    // Reads the entries of the file at path: every line that is not empty, as it stands (a
    // CR before the line end is not part of it). A missing or unreadable file gives none.
    void Load(const std::string &path);
    // Writes every entry followed by CR LF, atomically: the old file stays whole when the new
    // one cannot be written. False on failure.
    bool Save(const std::string &path) const;

    // The group names (entries of one field), each once in the case it first occurs in.
    std::vector<std::string> GroupNames() const;
    // The parameter names listed for group (compared without regard to case), each once.
    std::vector<std::string> ParameterNames(std::string_view group) const;

    // Appends the group unless an entry of one field already names it (in any case).
    void AddGroup(std::string_view group);
    // Appends group:param unless an entry of two fields already names both, then the group.
    void AddParameter(std::string_view group, std::string_view param);

    std::vector<std::string> m_arKnownNames;
};

} // namespace seekwell
