// The spreadsheet window.
#include "strideko/app/CXLSView.h"

#include "strideko/app/CChannelPlot.h"
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/CXLSDoc.h"
#include "strideko/app/Resource.h"

#include "common/ListHelpers.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

#include <QLabel>
#include <QPushButton>

namespace strideko {

using namespace platform;

CXLSView::CXLSView()
    : CFormView(IDD_XLS_FORM), m_pCombo(new CComboBox(CBS_DROPDOWNLIST)), m_pPlot(new CChannelPlot),
      m_pHeaderList(new CListCtrl), m_pSampleList(new CListCtrl),
      m_pInvert(new QPushButton("Invert Data"))
{
    // Each control is added with its id, its place and its size on the form, and its signals are
    // routed to the handlers below.
    AddControl(new QLabel("Header Data"), IDC_STATIC, 7, 5, 80, 9);
    AddControl(m_pHeaderList, IDC_HEADER_LIST, 7, 16, 386, 62);
    AddControl(m_pCombo, IDC_CHANNEL_COMBO, 7, 84, 160, 120);
    AddControl(m_pInvert, IDC_INVERT_BUTTON, 173, 83, 60, 14);
    AddControl(m_pPlot, IDC_CHANNEL_PLOT, 7, 102, 386, 90);
    AddControl(m_pSampleList, IDC_SAMPLE_LIST, 7, 198, 386, 95);
    // The hidden label at the far corner is the reference control that OnInitialUpdate sets, so it
    // is kept even though it is never shown.
    auto *grip = AddControl(new QLabel, IDC_FORM_SIZE, 392, 292, 8, 8);
    grip->hide();
    m_pHeaderList->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(m_pCombo, &CComboBox::selChange, this, [this] { OnChannelChosen(); });
    QObject::connect(m_pSampleList, &CListCtrl::dblClk, this,
                     [this](int row, int col) { OnSampleDblClk(row, col); });
    QObject::connect(m_pInvert, &QPushButton::clicked, this, [this] { OnInvertButton(); });
    OnCommand(ID_VIEW_GCD_NAMES, &CXLSView::OnShowGcdNames);
    OnUpdateCommandUI(ID_VIEW_GCD_NAMES, &CXLSView::OnUpdateShowGcdNames);
}

CXLSDoc *CXLSView::GetDocument() const
{
    return dynamic_cast<CXLSDoc *>(CView::GetDocument());
}

void CXLSView::OnInitialUpdate()
{
    // The reference control, the anchors and the plot's document are set once. Every call, this
    // one included, then refreshes through OnUpdate.
    if (!m_bInitialised) {
        SetReferenceControl(IDC_FORM_SIZE);
        SetAnchors(IDC_CHANNEL_PLOT, 0, 100, 0, 0);
        SetAnchors(IDC_SAMPLE_LIST, 0, 100, 0, 100);
        SetAnchors(IDC_HEADER_LIST, 0, 0, 0, 0);
        m_pPlot->SetDocument(GetDocument());
        m_bInitialised = true;
    }
    OnUpdate(nullptr, 0, nullptr);
}

void CXLSView::OnUpdate(CView *, long, CObject *)
{
    CXLSDoc *doc = GetDocument();
    if (!m_bInitialised || !doc)
        return;
    // Each flag is consumed here. A rebuild refills the lists, and a synced selection moves the
    // combo box and repaints the plot only when it differs. Both flags are then cleared.
    if (doc->GetRebuild()) {
        Fill();
        doc->SetRebuild(FALSE);
    }
    if (doc->GetSelectionSynced()) {
        if (m_pCombo->GetCurSel() != doc->GetChannel()) {
            // The combo box index equals the channel index because BuildColumns inserts the
            // channels in column order.
            m_pCombo->SetCurSel(doc->GetChannel());
            m_pPlot->Invalidate();
        }
        doc->SetSelectionSynced(FALSE);
    }
}

void CXLSView::BuildColumns()
{
    CXLSDoc *doc = GetDocument();
    // m_bBuilding stays set while the combo box is emptied and refilled, so OnChannelChosen
    // ignores the selection changes those steps cause.
    m_bBuilding = true;
    while (m_pSampleList->GetColumnCount() > 0)
        m_pSampleList->DeleteColumn(0);
    while (m_pHeaderList->GetColumnCount() > 0)
        m_pHeaderList->DeleteColumn(0);
    m_pCombo->ResetContent();
    // Column 0 holds the row number, and channel i goes to column i+1. Each combo box item carries
    // its channel index.
    m_pSampleList->InsertColumn(0, "Sample");
    const CSKXls &xls = doc->GetXls();
    for (int i = 0; i < xls.GetColumns(); ++i) {
        const QString name = doc->GetChannelDisplayName(i);
        m_pSampleList->InsertColumn(i + 1, name, LVCFMT_CENTER);
        const int item = m_pCombo->InsertString(-1, name);
        m_pCombo->SetItemData(item, static_cast<std::uintptr_t>(i));
    }
    // Both 0 and -1 (no channel) select the first item.
    m_pCombo->SetCurSel(doc->GetChannel() > 0 ? doc->GetChannel() : 0);
    m_pHeaderList->InsertColumn(0, "Variable");
    // The header list gets a "Variable" column plus one column per value of the longest header
    // row. Rows with 2 and 5 values give "Column 1" to "Column 5", and m_nHeaderColumns becomes 6.
    int longest = 0;
    for (int r = 0; r < xls.GetHeaderRows(); ++r)
        if (const CSKHeader *row = xls.GetHeaderRow(r))
            longest = std::max(longest, row->GetCount());
    for (int c = 1; c <= longest; ++c)
        m_pHeaderList->InsertColumn(c, QString::fromStdString(platform::formatv("Column %d", c)),
                                    LVCFMT_CENTER);
    m_nHeaderColumns = longest + 1;
    m_bBuilt = true;
    m_bBuilding = false;
}

void CXLSView::Fill()
{
    CXLSDoc *doc = GetDocument();
    CWaitCursor wait;
    // Columns are built only once. OnShowGcdNames clears m_bBuilt to force a new build with the
    // new names.
    if (!m_bBuilt)
        BuildColumns();
    const CSKXls &xls = doc->GetXls();
    // Redraw is turned off while every row is inserted, then turned on again below.
    m_pSampleList->SetRedraw(FALSE);
    m_pSampleList->DeleteAllItems();
    for (int r = 0; r < xls.GetRows(); ++r) {
        const int item = m_pSampleList->InsertItem(r, QString::number(r));
        for (int c = 0; c < xls.GetColumns(); ++c) {
            float value = 0.0f;
            const CSKData *column = xls.GetColumn(c);
            // A cell stays empty when the column has no value at that row. Values are shown with 3
            // decimals.
            if (column && column->GetValue(r, value))
                m_pSampleList->SetItemText(item, c + 1,
                                           QString::fromStdString(platform::formatFixed(value, 3)));
        }
    }
    m_pSampleList->SetRedraw(TRUE);
    m_pHeaderList->DeleteAllItems();
    for (int r = 0; r < xls.GetHeaderRows(); ++r) {
        const CSKHeader *row = xls.GetHeaderRow(r);
        if (!row)
            continue;
        const int item = m_pHeaderList->InsertItem(r, FromWindows1252(row->GetName()));
        // Values past the header columns that were built are dropped, so the column count fixed at
        // the first build bounds every later fill.
        for (int v = 0; v < row->GetCount() && v + 1 < m_nHeaderColumns; ++v)
            m_pHeaderList->SetItemText(item, v + 1, FromWindows1252(row->GetValue(v)));
    }
    common::AutoSizeColumns(*m_pSampleList, m_pSampleList->GetColumnCount(), 15);
    common::AutoSizeColumns(*m_pHeaderList, m_pHeaderList->GetColumnCount(), 15);
    m_pPlot->Invalidate();
}

void CXLSView::OnChannelChosen()
{
    // Selection changes that BuildColumns or OnShowGcdNames cause while emptying or filling the
    // combo box are not treated as choices.
    if (m_bBuilding)
        return;
    CXLSDoc *doc = GetDocument();
    const int item = m_pCombo->GetCurSel();
    if (!doc || item < 0)
        return;
    const int channel = static_cast<int>(m_pCombo->GetItemData(item));
    doc->SelectChannel(channel);
    m_pPlot->Invalidate();
    // The shown name and this document's path are passed on. SyncChannel uses the path to skip
    // this document.
    if (CStridekoApp *app = StridekoApp())
        app->SyncChannelSelection(doc->GetChannelDisplayName(channel), doc->GetXls().GetPathName());
}

void CXLSView::OnSampleDblClk(int, int col)
{
    CXLSDoc *doc = GetDocument();
    if (!doc)
        return;
    // Sample list column c is channel c-1, so a double-click on the Sample column gives -1, which
    // means no channel. Unlike a combo box choice, this does not tell the other documents.
    doc->SelectChannel(col - 1);
    m_pPlot->Invalidate();
    m_pCombo->SetCurSel(doc->GetChannel());
}

void CXLSView::OnInvertButton()
{
    CXLSDoc *doc = GetDocument();
    // Nothing happens without a selected channel. InvertChannels marks the document modified and
    // rebuilds the views.
    if (!doc || doc->GetChannel() < 0)
        return;
    doc->InvertChannels({doc->GetChannel()});
}

void CXLSView::OnShowGcdNames()
{
    CXLSDoc *doc = GetDocument();
    if (!doc)
        return;
    doc->ToggleShowGcdNames();
    // Only the sample columns and the combo box items are removed here. Clearing m_bBuilt makes
    // the next Fill, reached through Rebuild and OnUpdate, rebuild every column with the new
    // names.
    m_bBuilding = true;
    while (m_pSampleList->GetColumnCount() > 0)
        m_pSampleList->DeleteColumn(0);
    m_pCombo->ResetContent();
    m_bBuilt = false;
    m_bBuilding = false;
    doc->Rebuild();
}

void CXLSView::OnUpdateShowGcdNames(CCmdUI *pUI)
{
    const CXLSDoc *doc = GetDocument();
    pUI->Enable(doc ? TRUE : FALSE);
    // The check mark mirrors this document's own setting, not the application option.
    pUI->SetCheck(doc && doc->GetShowGcdNames() ? 1 : 0);
}

} // namespace strideko
