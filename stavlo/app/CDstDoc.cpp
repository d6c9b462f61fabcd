// Stavlo's document and its section commands.
#include "stavlo/app/CDstDoc.h"

#include "stavlo/app/CAddNumericDlg.h"
#include "stavlo/app/CChildFrame.h"
#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/CEditNumericDlg.h"
#include "stavlo/app/CLeftView.h"
#include "stavlo/app/CRListView.h"
#include "stavlo/app/CSectionNameDlg.h"
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/CTextSectionDlg.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <algorithm>

namespace stavlo {

using namespace platform;

namespace {

platform::MessageSink &Messages()
{
    return AfxGetApp() ? AfxGetApp()->GetMessageSink() : platform::silentMessages();
}

platform::ProgressSink &Progress()
{
    return StavloApp() ? StavloApp()->GetProgressSink() : platform::silentProgress();
}

} // namespace

CDstDoc::CDstDoc() : m_gcd(Messages(), Progress())
{
    OnCommand(ID_VIEW_PLOTS, &CDstDoc::OnViewPlots);
    OnUpdateCommandUI(ID_VIEW_PLOTS, &CDstDoc::OnUpdateViewPlots);
    OnCommand(ID_EDIT_SECTION_NAME, &CDstDoc::OnSectionName);
    OnCommand(ID_EDIT_ADD_TEXT, &CDstDoc::OnAddTextSection);
    OnCommand(ID_EDIT_DELETE_SECTION, &CDstDoc::OnDeleteSection);
    OnCommand(ID_EDIT_ADD_NUMERIC, &CDstDoc::OnAddNumericSection);
    OnCommand(ID_EDIT_CLEAR_SELECTION, &CDstDoc::OnClearSelection);
}

CDstDoc::~CDstDoc() = default;

BOOL CDstDoc::OnOpenDocument(const QString &path)
{
    m_gcd.m_strFileName = path.toStdString();
    if (!m_gcd.Open())
        return FALSE;
    if (CStavloApp *app = StavloApp()) {
        m_bPlots = app->m_bPlots;
        m_fMinPlotSize = app->m_fPlotSize;
    }
    m_bRefreshTree = TRUE;
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CDstDoc::OnSaveDocument(const QString &path)
{
    const std::string oldName = m_gcd.m_strFileName;
    if (!m_gcd.Save(path.toStdString()))
        return FALSE; // the message was shown; the document stays modified
    SetModifiedFlag(FALSE);
    // The tree's root shows the file's path.
    if (m_gcd.m_strFileName != oldName)
        Changed(true, false);
    return TRUE;
}

void CDstDoc::OnCloseDocument()
{
    m_gcd.Close();
    CDocument::OnCloseDocument();
}

BOOL CDstDoc::GetRefresh(int kind) const
{
    if (kind == 0)
        return m_bRefreshTree;
    if (kind == 1)
        return m_bRefreshData;
    return FALSE;
}

void CDstDoc::SetRefresh(int kind, BOOL value)
{
    if (kind == 0)
        m_bRefreshTree = value;
    else if (kind == 1)
        m_bRefreshData = value;
}

CGcdData *CDstDoc::GetSelectedSection() const
{
    if (m_nSection < 0 || static_cast<std::size_t>(m_nSection) >= m_gcd.m_arSections.size())
        return nullptr;
    return m_gcd.m_arSections[static_cast<std::size_t>(m_nSection)].get();
}

void CDstDoc::SetSelectedSection(int index)
{
    if (index != m_nSection)
        ClearSelection();
    m_nSection = index;
}

void CDstDoc::ClearSelection()
{
    m_arSelected.clear();
}

int CDstDoc::AddToSelection(int sample)
{
    const auto it = std::find(m_arSelected.begin(), m_arSelected.end(), sample);
    if (it != m_arSelected.end())
        return static_cast<int>(it - m_arSelected.begin());
    m_arSelected.push_back(sample);
    return static_cast<int>(m_arSelected.size()) - 1;
}

BOOL CDstDoc::IsSelected(int sample) const
{
    return std::find(m_arSelected.begin(), m_arSelected.end(), sample) != m_arSelected.end()
               ? TRUE
               : FALSE;
}

CFrameWnd *CDstDoc::GetOwnFrame() const
{
    for (CView *view : GetViews())
        if (dynamic_cast<CLeftView *>(view))
            return view->GetParentFrame();
    return GetViews().empty() ? nullptr : GetViews().front()->GetParentFrame();
}

int CDstDoc::GetSelectedRowCount() const
{
    const CGcdData *section = GetSelectedSection();
    return section && !section->m_bText ? section->m_nRows : -1;
}

BOOL CDstDoc::SwitchRightPane(const CRuntimeClass *pViewClass)
{
    // The pane of this document's own window, whichever window is active.
    auto *frame = dynamic_cast<CChildFrame *>(GetOwnFrame());
    if (!frame)
        return FALSE;
    return frame->m_wndSplitter.SwitchView(0, 1, pViewClass, this, true) ? TRUE : FALSE;
}

void CDstDoc::SetPlots(BOOL on)
{
    m_bPlots = on;
    ShowSection();
}

void CDstDoc::ShowSection()
{
    CGcdData *section = GetSelectedSection();
    if (!section || section->m_bText)
        return;
    if (PaneFor(section, m_bPlots != FALSE) == PaneKind::Plot) {
        m_nFirstSample = 0;
        m_nLastSample = section->m_nRows - 1;
        SwitchRightPane(RUNTIME_CLASS(CDstDataView));
    } else {
        SwitchRightPane(RUNTIME_CLASS(CRListView));
    }
}

void CDstDoc::Changed(bool tree, bool data)
{
    if (tree)
        m_bRefreshTree = TRUE;
    if (data)
        m_bRefreshData = TRUE;
    UpdateAllViews(nullptr);
}

void CDstDoc::EditNumericAt(int section, int sample)
{
    if (section < 0 || static_cast<std::size_t>(section) >= m_gcd.m_arSections.size())
        return;
    CGcdData *data = m_gcd.m_arSections[static_cast<std::size_t>(section)].get();
    if (data->m_bText)
        return;
    CEditNumericDlg dialog;
    dialog.m_pSection = data;
    dialog.m_pDoc = this;
    dialog.m_strTitle = FromWindows1252(data->m_strHeader);
    dialog.m_nSelectRow = sample;
    if (dialog.DoModal() != IDOK)
        return;
    data->m_bLinesStale = true;
    SetModifiedFlag(TRUE);
    Changed(false, true);
}

void CDstDoc::DeleteAndFill()
{
    CGcdData *section = GetSelectedSection();
    if (!section)
        return;
    switch (stavlo::DeleteAndFill(*section, m_arSelected)) {
    case FillResult::Nothing:
        return;
    case FillResult::TooFewKnots:
        AfxMessageBox(kMsgFillTooFew, MB_OK | MB_ICONEXCLAMATION);
        return;
    case FillResult::Filled:
        break;
    }
    ClearSelection();
    SetModifiedFlag(TRUE);
    Changed(false, true);
}

void CDstDoc::OnViewPlots()
{
    m_bPlots = m_bPlots ? FALSE : TRUE;
    CGcdData *section = GetSelectedSection();
    if (section && !section->m_bText) {
        ShowSection();
        Changed(false, true);
    }
}

void CDstDoc::OnUpdateViewPlots(CCmdUI *pUI)
{
    pUI->SetCheck(m_bPlots ? 1 : 0);
}

void CDstDoc::OnSectionName()
{
    CGcdData *section = GetSelectedSection();
    if (!section)
        return;
    CSectionNameDlg dialog;
    dialog.m_strOldName = FromWindows1252(section->m_strName);
    dialog.m_strNewName = dialog.m_strOldName;
    dialog.m_pGcd = &m_gcd;
    if (dialog.DoModal() != IDOK)
        return;
    section->m_strName = ToWindows1252(dialog.m_strNewName);
    section->BuildTitle();
    section->MakeKey();
    SetModifiedFlag(TRUE);
    Changed(true, false);
}

void CDstDoc::OnAddTextSection()
{
    CTextSectionDlg dialog;
    dialog.m_pGcd = &m_gcd;
    if (dialog.DoModal() != IDOK)
        return;
    m_gcd.m_arSections.push_back(
        MakeTextSection(ToWindows1252(dialog.m_strName), dialog.m_arLines));
    SetModifiedFlag(TRUE);
    SetSelectedSection(-1);
    Changed(true, true);
}

void CDstDoc::OnDeleteSection()
{
    CGcdData *section = GetSelectedSection();
    if (!section)
        return;
    const QString question =
        "Are you sure you want to delete the section " + FromWindows1252(section->m_strHeader);
    if (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    m_gcd.RemoveSection(static_cast<unsigned>(m_nSection));
    SetSelectedSection(-1);
    SetModifiedFlag(TRUE);
    Changed(true, true);
}

void CDstDoc::OnAddNumericSection()
{
    CAddNumericDlg dialog;
    dialog.m_pGcd = &m_gcd;
    if (dialog.DoModal() != IDOK)
        return;
    NewNumericFields fields;
    fields.name = ToWindows1252(dialog.m_strName);
    fields.average = dialog.m_bAverage != FALSE;
    fields.filesInAverage = dialog.m_nFilesInAverage;
    fields.samples = dialog.m_nSamples;
    for (const std::uint16_t d : dialog.m_arDims)
        fields.dims.push_back(d);
    std::unique_ptr<CGcdData> section = MakeNumericSection(fields);
    if (!section) {
        AfxMessageBox(kMsgNoMemory, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_gcd.m_arSections.push_back(std::move(section));
    SetModifiedFlag(TRUE);
    SetSelectedSection(-1);
    Changed(true, true);
}

void CDstDoc::OnClearSelection()
{
    ClearSelection();
    Changed(false, true);
}

} // namespace stavlo
