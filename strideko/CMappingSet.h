// The variable mappings the application holds while it runs, read from and saved to one
// mapping file.
#pragma once

#include "strideko/CVariableMapping.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
}

namespace strideko {

class CMappingSet
{
public:
    // Columns all mappings of one file may describe together: a real mapping file holds a few
    // hundred, and each column costs memory at every load and every conversion.
    static constexpr int kMaxSetVariables = 1 << 13;

    // The file the set is read from; saving goes to the same file.
    void SetPath(const std::string &path);
    // A set read from a file shipped beside the program is saved to the user's copy
    // (savePath), which is then the set's file.
    void SetPath(const std::string &path, const std::string &savePath);
    const std::string &GetPath() const { return m_strIniPath; }
    // Where the set tells the user that a save of its file, killed part-way, was undone before
    // the file was read or saved again (nothing is shown until one is set).
    void SetMessageSink(platform::MessageSink &messages) { m_pMessages = &messages; }

    // Clears (saving first when modified), then reads every section of the file; an absent
    // file gives an empty set. Returns false when a save that came first failed.
    bool Load();
    // Saves when modified, then deletes every mapping. False when that save failed.
    bool Clear();
    // Writes exactly the current mappings, in set order, to the set's file. False with
    // GetError() set when a name cannot be kept in the file (the file is then left as it was)
    // or the file cannot be written.
    bool Save();
    void Add(std::unique_ptr<CVariableMapping> mapping);
    void Remove(int index);
    void SetModified(bool modified = true) { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }
    int GetCount() const { return m_nMappings; }
    CVariableMapping *GetAt(int index);
    const CVariableMapping *GetAt(int index) const;
    // The GCD name of the first mapping that lists the spreadsheet name (normalised, case
    // ignored) among its variables; empty when none.
    std::string FindGcdName(const std::string &xlsName) const;
    const std::string &GetError() const { return m_strError; }

private:
    std::vector<std::unique_ptr<CVariableMapping>> m_arMappings;
    int m_nMappings = 0;
    bool m_bModified = false;
    std::string m_strIniPath;
    std::string m_strSavePath;
    std::string m_strError;
    platform::MessageSink *m_pMessages = nullptr;
};

} // namespace strideko
