// The known-names list.
#include "seekwell/KnownNames.h"

#include "seekwell/FilterLine.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"

#include <algorithm>

namespace seekwell {

namespace {

// Membership is tested without regard to case, so "Force" and "FORCE" count as one name.
bool Contains(const std::vector<std::string> &names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string &n) { return platform::equalNoCase(n, name); });
}

} // namespace

void KnownNames::Load(const std::string &path)
{
    std::string bytes;
    // Any read failure leaves the list as it was. A successful read appends to the entries already
    // held rather than replacing them.
    if (platform::readWholeFile(path, bytes, std::uint64_t(16) << 20) != platform::FileError::None)
        return;
    platform::LineReader lines(bytes);
    // Empty lines are skipped, so they never become nameless groups.
    for (std::string_view line; lines.next(line);)
        if (!line.empty())
            m_arKnownNames.emplace_back(line);
}

bool KnownNames::Save(const std::string &path) const
{
    platform::LineWriter text;
    for (const std::string &entry : m_arKnownNames)
        text.writeLine(entry);
    return platform::saveFileAtomically(path, text.text()) == platform::FileError::None;
}

std::vector<std::string> KnownNames::GroupNames() const
{
    std::vector<std::string> names;
    std::vector<std::string> fields;
    for (const std::string &entry : m_arKnownNames) {
        // "A:" counts as the group A, because SplitFields drops the empty last field. "A:B" gives
        // two fields and is a parameter entry, and "A:B:C" is neither.
        SplitFields(entry, fields, ':');
        if (fields.size() == 1 && !Contains(names, fields[0]))
            names.push_back(fields[0]);
    }
    return names;
}

std::vector<std::string> KnownNames::ParameterNames(std::string_view group) const
{
    std::vector<std::string> names;
    std::vector<std::string> fields;
    // The wanted group is trimmed and compared without regard to case, and duplicate parameter
    // names are listed once.
    const std::string_view wanted = platform::trimSpace(group);
    for (const std::string &entry : m_arKnownNames) {
        SplitFields(entry, fields, ':');
        if (fields.size() == 2 && platform::equalNoCase(fields[0], wanted) &&
            !Contains(names, fields[1]))
            names.push_back(fields[1]);
    }
    return names;
}

void KnownNames::AddGroup(std::string_view group)
{
    // GroupNames is rebuilt on each call, so every add makes a full pass over the list.
    if (!Contains(GroupNames(), group))
        m_arKnownNames.emplace_back(group);
}

void KnownNames::AddParameter(std::string_view group, std::string_view param)
{
    std::vector<std::string> fields;
    const bool known =
        std::any_of(m_arKnownNames.begin(), m_arKnownNames.end(), [&](const std::string &entry) {
            // The lambda reuses one fields vector for every entry it splits.
            SplitFields(entry, fields, ':');
            return fields.size() == 2 && platform::equalNoCase(fields[0], group) &&
                   platform::equalNoCase(fields[1], param);
        });
    if (!known)
        m_arKnownNames.push_back(std::string(group) + ":" + std::string(param));
    // The group is also added on its own, unless already known, so GroupNames lists the group of
    // each parameter added here.
    AddGroup(group);
}

} // namespace seekwell
