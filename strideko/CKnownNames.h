// The spreadsheet variable names met so far (without side prefixes), offered in the mapping
// editor; kept one name a line in xlsvars.txt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace strideko {

// Every character a digit (an empty text passes).
bool IsDigits(std::string_view text);
// One leading "-" allowed, digits and at most one "."; so "-" and "." pass, "+1" fails.
bool IsNumericText(std::string_view text);

class CKnownNames
{
public:
    // Numbers are not names; "L_", "R_", "L ", "R " (exact case) are dropped; a name already
    // known (compared in upper case) is not added again.
    void AddKnownName(std::string_view name);
    // Adds every line of the file; a missing file adds nothing.
    void Load(const std::string &path);
    // Writes one name a line; false when the file cannot be written.
    bool Save(const std::string &path) const;
    void Clear() { m_arKnownNames.clear(); }
    const std::vector<std::string> &GetNames() const { return m_arKnownNames; }

private:
    std::vector<std::string> m_arKnownNames;
    std::vector<std::string> m_arUpper;
};

} // namespace strideko
