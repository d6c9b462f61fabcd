// A PRM window's document: the parameter file and the selected group or parameter. It tells
// its views what changed through the update hints (ViewHints.h). The window is CPrmChildFrame
// with CPrmLeftView and CPrmListView.
#pragma once

#include "kinora/models/CParFile.h"

#include "kinora/app/CKinoraDoc.h"

namespace kinora {

using platform::BOOL;

class CPrmDoc : public CKinoraDoc
{
public:
    CPrmDoc();

    const CParFile &GetParFile() const { return m_parFile; }
    int GetSelIndex() const { return m_nSelIndex; }
    BOOL IsGroupSelected() const { return m_bGroupSelected; }
    // Selects group index (group) or parameter index of the file: the table refills.
    void Select(BOOL group, int index);

private:
    bool ReadFile(const std::string &path) override;
    void CloseFile() override;

    CParFile m_parFile;
    int m_nSelIndex = -1;
    BOOL m_bGroupSelected = platform::TRUE;
};

} // namespace kinora
