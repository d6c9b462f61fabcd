// The search window's form.
#include "seekwell/app/CSeekwellView.h"

#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/CSeekwellDoc.h"
#include "seekwell/app/Resource.h"
#include "seekwell/app/SearchDialogs.h"

#include "seekwell/AnalyzeFiles.h"
#include "seekwell/CollectC3dFiles.h"
#include "seekwell/SearchTexts.h"

#include "common/CProgressOperations.h"
#include "common/CSelectFolderDialog.h"
#include "common/ListHelpers.h"
#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <chrono>
#include <memory>
#include <new>

namespace seekwell {

using namespace platform;

namespace {

// The result list's columns in order: the file name, then the folder and the three status texts
// that SetRowTexts fills into columns 1 to 4.
const struct
{
    const char *heading;
    int width;
    int format;
} kColumns[] = {
    {"File Name", 200, LVCFMT_LEFT}, {"Directory", 200, LVCFMT_LEFT}, {"Size", 100, LVCFMT_RIGHT},
    {"Created", 200, LVCFMT_LEFT},   {"Modified", 200, LVCFMT_LEFT},
};
// The number of entries of kColumns; it bounds the loops that insert, mark and size the columns.
constexpr int kColumnCount = 5;
// During a search the progress and the files found are painted at most this often: a file is
// read in a tenth of a millisecond, and a paint of the dialog and the list takes longer.
constexpr std::chrono::milliseconds kFindRefresh{100};
const char *const kFindMemoryText = "Not enough memory to finish the search.";

// Names and folders are kept as file-system bytes; this turns them into display text the way the
// file system names them.
QString PathText(const std::string &bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

CSeekwellView::CSeekwellView() : CFormView(IDD_SEEKWELL_FORM)
{
    AddControl(new QLabel("Select Directory"), IDC_STATIC, 7, 7, 100, 8);
    // Read-only: the folder changes only through Browse, which also stores it in the document.
    m_pFolder = AddControl(new QLineEdit, IDC_FOLDER, 7, 17, 300, 12);
    m_pFolder->setReadOnly(true);
    m_pBrowse = AddControl(new QPushButton("Browse..."), IDC_BROWSE, 312, 16, 60, 14);
    m_pSubfolders =
        AddControl(new QCheckBox("Include Subdirectories"), IDC_SUBFOLDERS, 7, 33, 120, 10);
    AddControl(new QLabel("Filter Conditions"), IDC_STATIC, 7, 50, 100, 8);
    // The chooser is wide enough for its longest item, "Parameter Data".
    AddControl(new QLabel("Syntax Help"), IDC_STATIC, 244, 50, 44, 8);
    m_pWizard = AddControl(new CComboBox(CBS_DROPDOWNLIST), IDC_WIZARD, 292, 47, 80, 80);
    m_pFilter = AddControl(new QPlainTextEdit, IDC_FILTER, 7, 62, 365, 70);
    // No wrapping, so each shown line is one filter line as ReadFilterLines splits it.
    m_pFilter->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pFind = AddControl(new QPushButton("Find"), IDC_FIND, 312, 136, 60, 14);
    AddControl(new QLabel("Results"), IDC_STATIC, 7, 141, 100, 8);
    m_pResults = AddControl(new CListCtrl, IDC_RESULTS, 7, 153, 365, 90);
    m_pStatus = AddControl(new QLabel, IDC_STATUS_LINE, 7, 246, 365, 9);
    m_pGrip = AddControl(new QLabel, IDC_GRIP, 371, 254, 1, 1);
    m_pGrip->hide();

    QObject::connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    QObject::connect(m_pFind, &QPushButton::clicked, this, [this] { OnFind(); });
    QObject::connect(m_pResults, &CListCtrl::dblClk, this, [this](int, int) { OnResultDblClk(); });
    QObject::connect(m_pResults, &CListCtrl::headerClicked, this,
                     [this](int column) { OnHeaderClick(column); });
    QObject::connect(m_pWizard, &CComboBox::selChange, this, [this] { OnWizard(); });
    // Every edit of the filter made with signals on goes through OnFilterChange; SetFilterText
    // blocks it.
    QObject::connect(m_pFilter, &QPlainTextEdit::textChanged, this, [this] { OnFilterChange(); });
    EnableStandardPrinting();
}

CSeekwellDoc *CSeekwellView::GetDocument() const
{
    return static_cast<CSeekwellDoc *>(CFormView::GetDocument());
}

void CSeekwellView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The setup below runs once per view; a later call only repeats the base update.
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    SetReferenceControl(IDC_GRIP);
    SetAnchors(IDC_RESULTS, 0, 100, 0, 100);
    SetAnchors(IDC_FILTER, 0, 100, 0, 0);
    SetAnchors(IDC_STATUS_LINE, 0, 100, 100, 100);
    LayoutControls();

    // The sort mark images are 11 wide with magenta as the transparent colour; UpdateSortMarks
    // uses image 1 for ascending and 0 for descending.
    m_sortMarks.Create(AfxLoadBitmap(IDB_SORTMARKS), 11, QColor(255, 0, 255));
    m_pResults->SetHeaderImageList(&m_sortMarks);
    m_pResults->SetExtendedStyle(m_pResults->GetExtendedStyle() | LVS_EX_FLATSB |
                                 LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);

    CSeekwellDoc *doc = GetDocument();
    m_pFolder->setText(doc ? doc->GetFolder() : QString());
    for (int i = 0; i < kColumnCount; ++i)
        m_pResults->InsertColumn(i, kColumns[i].heading, kColumns[i].format, kColumns[i].width);
    const char *const items[] = {"Header", "Events", "Group", "Parameter", "Parameter Data"};
    for (int i = 0; i < 5; ++i) {
        const int index = m_pWizard->AddString(items[i]);
        // Item data 1 to 5 follows the order of the items; OnWizard compares it with the kWizard
        // constants, so the two must stay in step.
        m_pWizard->SetItemData(index, static_cast<std::uintptr_t>(i + 1));
    }
    m_pWizard->SetCurSel(-1);
    // Its open list shows every item whole, whatever the font.
    m_pWizard->SetDroppedWidth(m_pWizard->view()->sizeHintForColumn(0) +
                               2 * m_pWizard->view()->frameWidth());
    m_pSubfolders->setChecked(true);
    if (doc)
        SetFilterText(doc->m_data.m_strFilter);
    UpdateSortMarks();
}

BOOL CSeekwellView::OnPreparePrinting(CPrintInfo *pInfo)
{
    return m_print.Prepare(*this, *m_pResults, pInfo);
}

void CSeekwellView::OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo)
{
    m_print.Begin(*m_pResults, pDC, pInfo);
}

void CSeekwellView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    m_print.Print(*m_pResults, pDC, pInfo);
}

std::string CSeekwellView::GetFilterText() const
{
    QString text = m_pFilter->toPlainText();
    // The edit holds LF line ends; the document keeps CR LF and Windows-1252 bytes, the form that
    // FilterTitle and ReadFilterLines read.
    text.replace("\n", "\r\n");
    return ToWindows1252(text);
}

void CSeekwellView::SetFilterText(const std::string &text)
{
    QString shown = FromWindows1252(text);
    // CRs are removed because the edit uses LF alone, and the edit's signals are blocked so that
    // this change neither marks the document modified nor retitles it.
    shown.remove('\r');
    const QSignalBlocker quiet(m_pFilter);
    m_pFilter->setPlainText(shown);
}

void CSeekwellView::OnBrowse()
{
    CSeekwellDoc *doc = GetDocument();
    if (!doc)
        return;
    common::CSelectFolderDialog dialog(FALSE, doc->GetFolder(),
                                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    if (dialog.DoModal() != IDOK)
        return;
    const QString folder = dialog.GetSelectedFolder();
    doc->SetFolder(folder);
    // The chosen folder is also written to the profile's LastDir entry; a cancelled dialog changes
    // nothing.
    AfxGetApp()->WriteProfileString(kSectionSettings, "LastDir", folder);
    m_pFolder->setText(folder);
}

void CSeekwellView::ReadFilterLines(std::vector<std::string> &lines) const
{
    seekwell::ReadFilterLines(GetFilterText(), lines);
}

void CSeekwellView::OnFind()
{
    CSeekwellDoc *doc = GetDocument();
    CSeekwellApp *app = SeekwellApp();
    // m_bSearching turns away a second Find while one runs; header clicks check it too.
    if (!doc || !app || m_bSearching)
        return;
    // An empty folder would mean the whole disk: the user is asked for a folder instead.
    if (doc->m_data.m_strFolder.empty()) {
        OnBrowse();
        if (doc->m_data.m_strFolder.empty())
            return;
    }
    m_bSearching = true;
    // Memory running out stops the search with a message; the files found so far are listed.
    bool outOfMemory = false;
    try {
        Find(*doc, *app);
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    }
    app->EndProgress(); // after a stop; nothing when Find ended it

    if (outOfMemory) {
        try {
            // The records added before memory ran out are listed; if listing them fails too, the
            // list is left empty before the message.
            FillResultList();
        } catch (const std::bad_alloc &) {
            m_pResults->DeleteAllItems();
        }
        AfxMessageBox(kFindMemoryText, MB_OK | MB_ICONEXCLAMATION);
    }
    m_bSearching = false;
}

void CSeekwellView::Find(CSeekwellDoc &doc, CSeekwellApp &app)
{
    // Old records and rows go first, so the list shows only this search's finds.
    doc.m_data.ClearRecords();
    m_pResults->DeleteAllItems();

    app.BeginProgress(TRUE, QString());
    app.SetProgressText("Reading Filter");
    std::vector<std::string> lines;
    // The filter lines and the subdirectory choice are both taken before the files are collected.
    ReadFilterLines(lines);
    const bool recurse = m_pSubfolders->isChecked();

    app.SetProgressText("Looking for Files in Directory");
    std::vector<std::string> files;
    CollectC3dFiles(doc.m_data.m_strFolder, files, recurse);
    // The bar's range is the number of files collected, so each analysed file steps it by one.
    app.SetProgressRange(0, static_cast<int>(files.size()));

    std::size_t shown = 0;
    // At most once per kFindRefresh the callback lists the records added since its last call;
    // shown carries the count already listed from one call to the next.
    common::ThrottledProgress progress(app.GetProgressSink(), kFindRefresh,
                                       [&] { shown = AddFoundRows(shown); });
    AnalyzeFiles(
        files, lines, progress,
        [&](CFRecords &&record) { doc.m_data.AddRecord(std::move(record)); },
        &app.GetMessageSink());

    app.SetProgressText("Sorting Files");
    doc.m_data.SortRecords();
    app.EndProgress();
    // During the search the rows were added newest first; the list is now rebuilt from the sorted
    // records.
    FillResultList();
}

void CSeekwellView::SetRowTexts(int row, const CFRecords &record)
{
    m_pResults->SetItemText(row, 1, PathText(record.m_strFolder));
    // A file whose status could not be read shows no size or times.
    if (!record.m_bStatusValid)
        return;
    m_pResults->SetItemText(row, 2, QString::fromStdString(FormatFileSize(record.m_status.m_size)));
    m_pResults->SetItemText(row, 3,
                            QString::fromStdString(FormatListTime(record.m_status.m_ctime)));
    m_pResults->SetItemText(row, 4,
                            QString::fromStdString(FormatListTime(record.m_status.m_mtime)));
}

void CSeekwellView::FillResultList()
{
    CSeekwellDoc *doc = GetDocument();
    m_pResults->DeleteAllItems();
    UpdateSortMarks();
    if (!doc)
        return;
    // Drawing is off while the rows go in, so the list repaints only once.
    m_pResults->SetRedraw(FALSE);
    for (int i = 0; i < doc->m_data.m_nRecords; ++i) {
        const CFRecords &record = doc->m_data.m_arRecords[static_cast<std::size_t>(i)];
        const int row = m_pResults->InsertItem(i, PathText(record.m_strName));
        SetRowTexts(row, record);
    }
    m_pResults->SetRedraw(TRUE);
    if (m_pResults->GetItemCount() > 0)
        m_pResults->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The status line counts the rows listed, for example "12 Files Found", and the columns are
    // sized to their texts.
    m_pStatus->setText(
        QString::fromStdString(platform::formatv("%d Files Found", m_pResults->GetItemCount())));
    common::AutoSizeColumns(*m_pResults, kColumnCount);
}

void CSeekwellView::AddResultRow(const CFRecords &record)
{
    // Each row goes in at the top, so during a search the latest find comes first.
    const int row = m_pResults->InsertItem(0, PathText(record.m_strName));
    SetRowTexts(row, record);
}

std::size_t CSeekwellView::AddFoundRows(std::size_t first)
{
    const CSeekwellDoc *doc = GetDocument();
    // Returns the number of records now listed: with first 3 and 5 records, records 3 and 4 are
    // added and 5 is returned; with nothing new it returns at once.
    const std::size_t count = doc ? static_cast<std::size_t>(doc->m_data.m_nRecords) : 0;
    if (first >= count)
        return count;
    m_pResults->SetRedraw(FALSE);
    for (std::size_t i = first; i < count; ++i)
        AddResultRow(doc->m_data.m_arRecords[i]);
    m_pResults->SetRedraw(TRUE);
    m_pResults->EnsureVisible(0);
    return count;
}

void CSeekwellView::UpdateSortMarks()
{
    CSeekwellDoc *doc = GetDocument();
    for (int i = 0; i < kColumnCount; ++i)
        m_pResults->SetHeaderImage(i, -1);
    // Every mark is cleared first; a sort column outside 0 to 4, such as -1, shows no mark.
    if (doc && doc->m_data.m_nSortColumn >= 0 && doc->m_data.m_nSortColumn < kColumnCount)
        m_pResults->SetHeaderImage(doc->m_data.m_nSortColumn, doc->m_data.m_bSortAscending ? 1 : 0);
}

void CSeekwellView::OnHeaderClick(int column)
{
    CSeekwellDoc *doc = GetDocument();
    // Sorting is refused during a search, while Find is still adding records and rows.
    if (!doc || column < 0 || m_bSearching)
        return;
    doc->SortBy(column);
    // The new column and order are kept in the profile's SortColumn and SortOrder entries, with 1
    // for ascending.
    AfxGetApp()->WriteProfileInt(kSectionSettings, "SortColumn", doc->m_data.m_nSortColumn);
    AfxGetApp()->WriteProfileInt(kSectionSettings, "SortOrder",
                                 doc->m_data.m_bSortAscending ? 1 : 0);
    FillResultList();
}

void CSeekwellView::OnFilterChange()
{
    CSeekwellDoc *doc = GetDocument();
    if (!doc)
        return;
    const std::string text = GetFilterText();
    // The title comes from the filter's first line when it starts with ";", otherwise from the
    // file name or the made-up name; both pass through Windows-1252 to match the bytes FilterTitle
    // works on.
    const std::string fallback = ToWindows1252(doc->GetFallbackTitle());
    doc->SetTitle(FromWindows1252(FilterTitle(text, fallback)));
    doc->SetFilter(text);
    // Every change of the filter marks the document modified.
    doc->SetModifiedFlag(TRUE);
}

void CSeekwellView::OnResultDblClk()
{
    std::vector<int> rows;
    if (common::GetSelectedItems(*m_pResults, rows) == 0)
        return;
    // Only the first selected row is opened; its path is the Directory column, then "/", then the
    // File Name column.
    const QString folder = m_pResults->GetItemText(rows.front(), 1);
    const QString name = m_pResults->GetItemText(rows.front(), 0);
    // The desktop's handler opens the file; a failure is not reported.
    AfxShellOpen(folder + "/" + name);
}

void CSeekwellView::OnWizard()
{
    const int index = m_pWizard->GetCurSel();
    if (index < 0)
        return;
    CSeekwellApp *app = SeekwellApp();
    const int kind = static_cast<int>(m_pWizard->GetItemData(index));
    std::unique_ptr<CSearchDlg> dialog;
    switch (kind) {
    case kWizardHeader:
        dialog = std::make_unique<CHeaderSearchDlg>(this);
        break;
    case kWizardEvents:
        dialog = std::make_unique<CEventSearchDlg>(this);
        break;
    case kWizardGroup:
        dialog = std::make_unique<CGroupSearchDlg>(app->m_knownNames, this);
        break;
    case kWizardParam:
    case kWizardParamData: {
        auto param = std::make_unique<CParamSearchDlg>(app->m_knownNames, this);
        // Parameter and Parameter Data share one dialog; m_bDataMode tells them apart.
        param->m_bDataMode = kind == kWizardParamData ? TRUE : FALSE;
        dialog = std::move(param);
        break;
    }
    default:
        return;
    }
    const QString line = dialog->DoModal() == IDOK ? dialog->m_strLine : QString();
    // The dialog is freed before the filter changes; a cancelled dialog or an empty line leaves
    // the filter as it is.
    dialog.reset();
    if (line.isEmpty())
        return;
    SetFilterText(AppendFilterLine(GetFilterText(), ToWindows1252(line)));
    // Called directly because SetFilterText blocks the edit's signals, so the appended line still
    // retitles the document and marks it modified.
    OnFilterChange();
}

} // namespace seekwell
