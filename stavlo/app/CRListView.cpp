// The table pane.
#include "stavlo/app/CRListView.h"

#include "stavlo/app/CDstDoc.h"
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/CTextSectionDlg.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include "common/ClipboardRows.h"
#include "common/ListHelpers.h"
#include "platform/ui/Text.h"

#include "platform/base/IniFile.h"
#include "platform/base/NumberText.h"

#include <algorithm>

namespace stavlo {

using namespace platform;

namespace {
// INI section holding the list's column widths, one value per mode and column under the key built
// by ColumnWidthKey.
constexpr const char *kListSection = "List";

// Yields an empty path when no Stavlo application object is running; callers then neither read nor
// write column widths.
std::string IniPath()
{
    const CStavloApp *app = StavloApp();
    return app ? app->GetIniPath() : std::string();
}
} // namespace

// The double-click signal's column argument is dropped, so OnDblClk only sees the row; Copy and
// Delete and Fill are routed to this view, and the latter's enabling goes through
// OnUpdateDeleteAndFill.
CRListView::CRListView() : m_nListStyle(ID_VIEW_DETAILS)
{
    CListCtrl &list = GetListCtrl();
    list.SetMultipleSelection(true);
    QObject::connect(&list, &CListCtrl::dblClk, this, [this](int row, int) { OnDblClk(row); });
    OnCommand(ID_EDIT_COPY, &CRListView::OnEditCopy);
    OnCommand(ID_EDIT_DELETE_FILL, &CRListView::OnDeleteAndFill);
    OnUpdateCommandUI(ID_EDIT_DELETE_FILL, &CRListView::OnUpdateDeleteAndFill);
}

CDstDoc *CRListView::GetDocument() const
{
    return dynamic_cast<CDstDoc *>(CView::GetDocument());
}

void CRListView::OnInitialUpdate()
{
    // The table of a window just opened lists the file's sections, its header line first,
    // before the user selects anything in the tree.
    CDstDoc *doc = GetDocument();
    // m_nMode is still -1 only before the first fill; with no section selected the sections list
    // is built directly through the HintData path, otherwise the base class handles the first
    // update.
    if (doc && m_nMode == -1 && !doc->GetSelectedSection())
        OnUpdate(nullptr, HintData, nullptr);
    else
        CListView::OnInitialUpdate();
}

void CRListView::OnUpdate(CView *, long lHint, CObject *)
{
    CDstDoc *doc = GetDocument();
    // Only hints carrying the HintData bit refill the list; any other hint leaves it as it is.
    if (!doc || !(lHint & HintData))
        return;
    const CGcdData *section = doc->GetSelectedSection();
    if (!section)
        ShowSections();
    else if (section->IsText())
        ShowTextLines();
    else
        ShowValues();
}

// Printing from the table pane is always refused.
BOOL CRListView::OnPreparePrinting(CPrintInfo *)
{
    return FALSE;
}

// Widths are written under the mode still in m_nMode, so this must run before m_nMode is changed;
// before the first fill (-1) nothing is written. Columns are then deleted from the last down so
// the remaining indices stay valid.
void CRListView::SaveColumnWidths()
{
    CListCtrl &list = GetListCtrl();
    if (m_nMode != -1) {
        const std::string path = IniPath();
        for (int i = 0; i < list.GetColumnCount(); ++i)
            if (!path.empty())
                IniFile::writeString(path, kListSection, ColumnWidthKey(m_nMode, i),
                                     formatInt(list.GetColumnWidth(i)));
    }
    for (int i = list.GetColumnCount() - 1; i >= 0; --i)
        list.DeleteColumn(i);
}

// Items are cleared and the old layout's widths saved before any column is added; modes 0 and 1
// get one column whose width comes from the INI text, mode 2 gets fixed 200-pixel columns.
void CRListView::SetupColumns(int mode)
{
    CListCtrl &list = GetListCtrl();
    list.DeleteAllItems();
    SaveColumnWidths();
    if (mode == 0 || mode == 1) {
        const std::string path = IniPath();
        std::optional<std::string> text;
        if (!path.empty())
            text = IniFile::load(path).value(kListSection, ColumnWidthKey(mode, 0));
        list.InsertColumn(0, mode == 0 ? "Sections" : "Data", LVCFMT_LEFT,
                          ColumnWidthFromText(text));
        m_nColumns = 1;
        m_nMode = mode;
        return;
    }
    const CDstDoc *doc = GetDocument();
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    // With no numeric section selected the list is left with no columns while m_nMode and
    // m_nColumns keep their old values.
    if (!section || section->IsText())
        return;
    // One "Data n" column per section column, then for averaged sections as many "Avg Data n"
    // columns; e.g. 3 columns with averages gives 6, indices 3 to 5 holding the spread values
    // ShowValues reads with GetValue.
    const int shown = section->GetColumnCount();
    int col = 0;
    for (int c = 1; c <= shown; ++c)
        list.InsertColumn(col++, QString::fromStdString(formatv("Data %d", c)), LVCFMT_LEFT, 200);
    if (section->IsAverage())
        for (int c = 1; c <= shown; ++c)
            list.InsertColumn(col++, QString::fromStdString(formatv("Avg Data %d", c)), LVCFMT_LEFT,
                              200);
    m_nColumns = col;
    m_nMode = 2;
}

void CRListView::AutoSizeColumns()
{
    common::AutoSizeColumns(GetListCtrl(), m_nColumns);
}

// Row 0 is the file's own header line, then one row per section header, all converted from
// Windows-1252; redraw is off while rows are inserted.
void CRListView::ShowSections()
{
    SetupColumns(0);
    CListCtrl &list = GetListCtrl();
    const CDstDoc *doc = GetDocument();
    list.SetRedraw(FALSE);
    list.InsertItem(0, FromWindows1252(doc->GetGcd().GetHeader()));
    int row = 1;
    for (const auto &section : doc->GetGcd().GetSections())
        list.InsertItem(row++, FromWindows1252(section->GetHeader()));
    list.SetRedraw(TRUE);
    AutoSizeColumns();
}

// Relies on OnUpdate having checked that a document and a selected text section exist.
void CRListView::ShowTextLines()
{
    SetupColumns(1);
    CListCtrl &list = GetListCtrl();
    const CGcdData *section = GetDocument()->GetSelectedSection();
    list.SetRedraw(FALSE);
    int row = 0;
    for (const std::string_view line : section->GetLines())
        list.InsertItem(row++, FromWindows1252(line));
    list.SetRedraw(TRUE);
    AutoSizeColumns();
}

// Each cell shows six decimals; after filling, the document's selected samples are selected and
// focused in the list, and indices outside 0 to rows-1 are skipped.
void CRListView::ShowValues()
{
    SetupColumns(2);
    CListCtrl &list = GetListCtrl();
    const CDstDoc *doc = GetDocument();
    const CGcdData *section = doc->GetSelectedSection();
    list.SetRedraw(FALSE);
    for (int r = 0; r < section->GetRows(); ++r) {
        list.InsertItem(r, QString::fromStdString(formatFixed(section->GetValue(r, 0), 6)));
        for (int c = 1; c < m_nColumns; ++c)
            list.SetItemText(r, c, QString::fromStdString(formatFixed(section->GetValue(r, c), 6)));
    }
    list.SetRedraw(TRUE);
    AutoSizeColumns();
    for (const int sample : doc->GetSelectedSamples())
        if (sample >= 0 && sample < section->GetRows())
            list.SetItemState(sample, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The dialog gets the section's header, lines and file; only when it closes with OK are its lines
// written back through SetTextLines, so Cancel leaves the document untouched. An unknown section
// index does nothing.
void CRListView::EditTextLines(int sectionIndex)
{
    CDstDoc *doc = GetDocument();
    const CGcdData *section = doc->GetSection(sectionIndex);
    if (!section)
        return;
    CTextSectionDlg dialog;
    dialog.m_bEdit = TRUE;
    dialog.m_strName = FromWindows1252(section->GetHeader());
    dialog.m_arLines = section->GetLines().toStrings();
    dialog.m_pGcd = &doc->GetGcd();
    if (dialog.DoModal() != IDOK)
        return;
    doc->SetTextLines(sectionIndex, dialog.m_arLines);
}

// A double-click on no row (-1) or while the list shows sections does nothing; a text section
// opens its editor, a numeric one edits the clicked sample.
void CRListView::OnDblClk(int row)
{
    CDstDoc *doc = GetDocument();
    if (!doc || row < 0)
        return;
    const CGcdData *section = doc->GetSelectedSection();
    if (!section)
        return;
    if (section->IsText())
        EditTextLines(doc->GetSelectedSectionIndex());
    else
        doc->EditNumericAt(doc->GetSelectedSectionIndex(), row);
}

// Copies the selected rows over the current mode's m_nColumns columns.
void CRListView::OnEditCopy()
{
    common::CopyListRows(GetListCtrl(), m_nColumns);
}

// Same test as OnUpdateDeleteAndFill: a numeric section of at least two rows. The document's
// sample selection is replaced by the list's selected rows, walked in ascending order from -1,
// before the fill runs.
void CRListView::OnDeleteAndFill()
{
    CDstDoc *doc = GetDocument();
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section || section->IsText() || section->GetRows() < 2)
        return;
    doc->ClearSelection();
    CListCtrl &list = GetListCtrl();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = list.GetNextItem(row, LVNI_SELECTED))
        doc->AddToSelection(row);
    doc->DeleteAndFill();
}

void CRListView::OnUpdateDeleteAndFill(CCmdUI *pUI)
{
    const CDstDoc *doc = GetDocument();
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    // Enabled only for a numeric section with more than one row, matching the check in
    // OnDeleteAndFill.
    pUI->Enable(section && !section->IsText() && section->GetRows() > 1 ? TRUE : FALSE);
}

} // namespace stavlo
