// A PRM window's document.
#include "kinora/app/CPrmDoc.h"

#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

namespace kinora {

using namespace platform;

CPrmDoc::CPrmDoc() : CKinoraDoc(ID_VIEW_OPTIONS_DOC, nullptr), m_parFile(Messages()) {}

bool CPrmDoc::ReadFile(const std::string &path)
{
    m_parFile.SetFileName(path);
    return m_parFile.Open();
}

void CPrmDoc::CloseFile()
{
    m_parFile.Close();
}

void CPrmDoc::Select(BOOL group, int index)
{
    m_bGroupSelected = group;
    m_nSelIndex = index;
    // Only the selection is stored here. Views that take RefreshPane, such as the table, read it
    // back through GetSelIndex and IsGroupSelected and then rebuild their rows.
    UpdateAllViews(nullptr, RefreshPane);
}

} // namespace kinora
