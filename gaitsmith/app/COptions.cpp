// The options sheet and its pages.
#include "gaitsmith/app/COptions.h"

#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/GaitsmithText.h"
#include "gaitsmith/app/Resource.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gaitsmith {

using namespace platform;

// Places the controls and connects the two buttons. Each connection has the page as its context
// object, so Qt drops it when the page is destroyed and a lambda never runs on a dead page.
COptions_Ext::COptions_Ext() : CPropertyPage(IDD_OPTIONS_EXT, "Extensions"), m_pList(new CListBox)
{
    SetTemplateSize(200, 120);
    // The sheet sizes its tabs by their pages' least size.
    setMinimumSize(size());
    AddControl(new QLabel("Used Extensions"), 0, 7, 7, 90, 9);
    AddControl(m_pList, IDC_EXT_LIST, 7, 17, 90, 96);
    AddControl(new QLabel("New Extension"), 0, 105, 7, 88, 9);
    AddControl(new QLineEdit, IDC_EXT_EDIT, 105, 17, 88, 12);
    auto *add = AddControl(new QPushButton("Add"), IDC_EXT_ADD, 105, 35, 50, 14);
    auto *remove = AddControl(new QPushButton("Delete"), IDC_EXT_DELETE, 105, 53, 50, 14);
    QObject::connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
}

BOOL COptions_Ext::OnInitDialog()
{
    // The list is cleared first, so opening the page again does not list the extensions twice.
    // With no document the list stays empty.
    m_pList->ResetContent();
    if (m_pDoc)
        for (const QString &ext : m_pDoc->GetExtensions())
            m_pList->AddString(ext);
    return TRUE;
}

// Adds the trimmed text, so " csv " is checked and stored as "csv". It is refused when it is
// empty, contains a dot, wildcards or separators, or matches a listed extension without regard to
// case ("CSV" against "csv"). An accepted one is appended to both the document and the list, which
// keeps list rows and document indices in step for OnDelete.
void COptions_Ext::OnAdd()
{
    if (!m_pDoc)
        return;
    const QString ext = GetDlgItemText(IDC_EXT_EDIT).trimmed();
    std::vector<std::string> listed;
    for (const QString &held : m_pDoc->GetExtensions())
        listed.push_back(held.toStdString());
    const std::string refusal = CheckNewExtension(ext.toStdString(), listed);
    if (!refusal.empty()) {
        AfxMessageBox(QString::fromStdString(refusal), MB_OK);
        return;
    }
    m_pDoc->AddExtension(ext);
    m_pList->AddString(ext);
    SetModified(TRUE);
}

void COptions_Ext::OnDelete()
{
    // GetCurSel gives -1 when nothing is selected; the bound check below keeps a stale row from
    // reaching RemoveExtension.
    const int row = m_pList->GetCurSel();
    if (!m_pDoc || row < 0 || row >= m_pDoc->GetExtensions().size())
        return;
    m_pDoc->RemoveExtension(row);
    m_pList->DeleteString(row);
    SetModified(TRUE);
}

COptions_Export::COptions_Export()
    : CPropertyPage(IDD_OPTIONS_EXPORT, "Export"), m_pCombo(new CComboBox(CBS_DROPDOWNLIST))
{
    SetTemplateSize(200, 120);
    setMinimumSize(size());
    AddControl(new QLabel("Export Gait Cycle data as "), 0, 7, 9, 96, 9);
    AddControl(m_pCombo, IDC_GC_DECIMALS, 105, 7, 88, 60);
    // Item i shows i decimals, which is why m_nDecimals can be used directly as the item index.
    for (const char *item : {"Integer (0)", "Real (0.0)", "Real (0.00)", "Real (0.000)"})
        m_pCombo->AddString(item);
    QObject::connect(m_pCombo, &CComboBox::selChange, this, [this] { SetModified(TRUE); });
}

BOOL COptions_Export::OnInitDialog()
{
    // The decimals are kept within the items, so one of them is always shown.
    m_pCombo->SetCurSel(GaitCycleDecimalsFromProfile(m_nDecimals));
    return TRUE;
}

BOOL COptions_Export::OnApply()
{
    // With no selection (-1), the previous value is kept and sent to the application again.
    const int selected = m_pCombo->GetCurSel();
    if (selected >= 0)
        m_nDecimals = selected;
    if (CGaitsmithApp *app = GaitsmithApp())
        app->SetGaitCycleDecimals(m_nDecimals);
    return TRUE;
}

COptions::COptions(const QString &caption, QWidget *pParent) : CPropertySheet(caption, pParent)
{
    // The pages are members of the sheet, so they live exactly as long as it does. The order of
    // the calls sets the tab order: Extensions, then Export.
    AddPage(&m_pageExt);
    AddPage(&m_pageExport);
}

} // namespace gaitsmith
