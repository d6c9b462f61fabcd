// The group and parameter panels of a C3D window.
#include "kinora/app/CC3dPanels.h"

#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/CListCtrl.h"
#include "platform/ui/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kinora {

using namespace platform;

CC3dGroupView::CC3dGroupView() : CFormView(IDD)
{
    // The labels get -1 as their ID; only the four fields with IDs are read back through
    // GetDlgItem.
    AddControl(new QLabel("Name", this), -1, 7, 9, 40, 8);
    AddControl(new QLabel("Number", this), -1, 7, 27, 40, 8);
    AddControl(new QLabel("Description", this), -1, 7, 45, 40, 8);
    AddControl(new QLineEdit(this), IDC_NAME, 50, 7, 100, 12);
    AddControl(new QLineEdit(this), IDC_NUMBER, 50, 25, 40, 12);
    AddControl(new QLineEdit(this), IDC_DESCRIPTION, 50, 43, 143, 12);
    AddControl(new QCheckBox("Locked", this), IDC_LOCKED, 50, 61, 60, 10);
    EnableStandardPrinting();
}

std::vector<PanelField> CC3dGroupView::PrintedFields() const
{
    // The fields are read from the controls, not from the m_str members, so the page shows exactly
    // what is on the screen.
    const auto text = [this](UINT id) { return static_cast<QLineEdit *>(GetDlgItem(id))->text(); };
    const bool locked = static_cast<QCheckBox *>(GetDlgItem(IDC_LOCKED))->isChecked();
    // The check box prints as "Yes" or "No", as the only field that is not text.
    return {{"Name", text(IDC_NAME)},
            {"Number", text(IDC_NUMBER)},
            {"Description", text(IDC_DESCRIPTION)},
            {"Locked", locked ? "Yes" : "No"}};
}

bool CC3dGroupView::HasPagesToPrint() const
{
    // Printing is offered only while a group is selected; any other selection leaves this panel
    // with nothing to print.
    const CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    return doc && doc->GetSelectedGroup();
}

BOOL CC3dGroupView::OnPreparePrinting(CPrintInfo *pInfo)
{
    // FALSE stops the print job before the dialog when no group is selected.
    if (!HasPagesToPrint())
        return FALSE;
    // The group panel has no value list, so null is passed in place of one.
    return m_print.Prepare(*this, PrintedFields(), nullptr, pInfo);
}

void CC3dGroupView::OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo)
{
    // The fields are read again at each step, so the values are those of the controls at that
    // moment.
    m_print.Begin(PrintedFields(), nullptr, pDC, pInfo);
}

void CC3dGroupView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    m_print.Print(PrintedFields(), nullptr, pDC, pInfo);
}

void CC3dGroupView::UpdateData(BOOL bSaveAndValidate)
{
    auto *name = static_cast<QLineEdit *>(GetDlgItem(IDC_NAME));
    auto *number = static_cast<QLineEdit *>(GetDlgItem(IDC_NUMBER));
    auto *description = static_cast<QLineEdit *>(GetDlgItem(IDC_DESCRIPTION));
    auto *locked = static_cast<QCheckBox *>(GetDlgItem(IDC_LOCKED));
    // TRUE copies the controls into the members and returns; FALSE does the opposite, writing the
    // members into the controls.
    if (bSaveAndValidate) {
        m_strName = name->text();
        m_strNumber = number->text();
        m_strDescription = description->text();
        m_bLocked = locked->isChecked() ? TRUE : FALSE;
        return;
    }
    name->setText(m_strName);
    number->setText(m_strNumber);
    description->setText(m_strDescription);
    locked->setChecked(m_bLocked != FALSE);
}

void CC3dGroupView::OnUpdate(CView *, long lHint, CObject *)
{
    const CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    // Only the RefreshPane hint with a group selected changes the panel; any other hint leaves it
    // showing what it had.
    const CGroup *group = doc && HasHint(lHint, RefreshPane) ? doc->GetSelectedGroup() : nullptr;
    if (!group)
        return;
    const C3dGroupFields fields = GroupPanelFields(*group);
    // Name and description come from the file as Windows-1252 and are converted; the number text
    // is read with fromStdString.
    m_strName = FromWindows1252(fields.name);
    m_strDescription = FromWindows1252(fields.description);
    m_strNumber = QString::fromStdString(fields.number);
    m_bLocked = fields.locked ? TRUE : FALSE;
    // The members are set first, and this writes all four into the controls at once.
    UpdateData(FALSE);
}

CC3dPrmView::CC3dPrmView() : CFormView(IDD)
{
    auto *text = new QPlainTextEdit(this);
    // The text is read-only and unwrapped, so each line of the description block stays one line.
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    AddControl(text, IDC_TEXT, 7, 7, 180, 116);
    // The value list is kept in a member so printing can hand it to the print job.
    m_listValues = AddControl(new CListCtrl(this), IDC_VALUES, 200, 7, 124, 116);
    m_listValues->SetMultipleSelection(true);
    SetAnchors(IDC_TEXT, 0, 0, 0, 100);
    SetAnchors(IDC_VALUES, 0, 100, 0, 100);
    EnableStandardPrinting();
}

std::vector<PanelField> CC3dPrmView::PrintedFields() const
{
    std::vector<PanelField> lines;
    const QString text = static_cast<QPlainTextEdit *>(GetDlgItem(IDC_TEXT))->toPlainText();
    // Each line becomes a field with an empty label; OnUpdate has already turned CR LF into LF, so
    // no line keeps a CR.
    for (const QString &line : text.split('\n'))
        lines.push_back({QString(), line});
    return lines;
}

bool CC3dPrmView::HasPagesToPrint() const
{
    const CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    return doc && doc->GetSelectedParam();
}

BOOL CC3dPrmView::OnPreparePrinting(CPrintInfo *pInfo)
{
    if (!HasPagesToPrint())
        return FALSE;
    // The value list is passed, so the printed pages carry the values after the description lines.
    return m_print.Prepare(*this, PrintedFields(), m_listValues, pInfo);
}

void CC3dPrmView::OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo)
{
    m_print.Begin(PrintedFields(), m_listValues, pDC, pInfo);
}

void CC3dPrmView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    m_print.Print(PrintedFields(), m_listValues, pDC, pInfo);
}

void CC3dPrmView::UpdateData(BOOL bSaveAndValidate)
{
    auto *text = static_cast<QPlainTextEdit *>(GetDlgItem(IDC_TEXT));
    // Only the description text is exchanged; the value list is filled directly by OnUpdate.
    if (bSaveAndValidate)
        m_strText = text->toPlainText();
    else
        text->setPlainText(m_strText);
}

void CC3dPrmView::OnUpdate(CView *, long lHint, CObject *)
{
    const CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    // As for the group panel, only RefreshPane with a parameter selected refills the panel.
    const CParam *selected = doc && HasHint(lHint, RefreshPane) ? doc->GetSelectedParam() : nullptr;
    if (!selected)
        return;
    const CParam &param = *selected;
    const CC3d &c3d = doc->GetC3d();
    // The edit control shows CR LF as line ends.
    m_strText = FromWindows1252(ParamPanelText(param)).replace("\r\n", "\n");
    UpdateData(FALSE);
    CListCtrl &list = *m_listValues;
    // The two columns are added on the first update only, so later updates do not add more.
    if (m_nValueColumns == 0) {
        list.InsertColumn(0, "Index", LVCFMT_LEFT, 50);
        list.InsertColumn(1, "Data", LVCFMT_LEFT, 250);
        m_nValueColumns = 2;
    }
    list.SetRedraw(FALSE);
    // Old rows go first, since a parameter with fewer elements would otherwise keep the last one's
    // extra rows.
    list.DeleteAllItems();
    for (int j = 0; j < param.m_nElements; ++j) {
        // The shown index counts from 1: element 0 is listed as "1".
        const int row = list.InsertItem(j, QString::number(j + 1));
        // The file's signed switch is passed, so each value is read as signed or unsigned by the
        // file.
        list.SetItemText(row, 1, FromWindows1252(param.GetValueText(j, 4, c3d.IsSigned())));
    }
    list.SetRedraw(TRUE);
}

} // namespace kinora
