// Stavlo's document and its section commands.
#include "stavlo/app/CDstDoc.h"

#include "stavlo/app/CAddNumericDlg.h"
#include "stavlo/app/CChildFrame.h"
#include "stavlo/app/CEditNumericDlg.h"
#include "stavlo/app/CSectionNameDlg.h"
#include "stavlo/app/CStavloApp.h"
#include "stavlo/app/CTextSectionDlg.h"
#include "stavlo/app/Resource.h"

#include "common/GcdReadDriver.h"
#include "common/GcdSave.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CmdUIToggle.h"
#include "platform/ui/Text.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <algorithm>
#include <new>

namespace stavlo {

using namespace platform;

namespace {

// Without an application, messages go to a silent sink; Progress falls back the same way.
platform::MessageSink &Messages()
{
    return AfxGetApp() ? AfxGetApp()->GetMessageSink() : platform::silentMessages();
}

platform::ProgressSink &Progress()
{
    return StavloApp() ? StavloApp()->GetProgressSink() : platform::silentProgress();
}

} // namespace

// The file object keeps these sinks for every open and save it does.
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
    // The name is stored first, because both the recovery check and Open read it from m_gcd.
    m_gcd.SetFileName(path.toStdString());
    // Not while another program is saving it (the user is told); a check that runs out of
    // memory fails the open as the read would.
    try {
        // A Busy result refuses the open. The check has already told the user why.
        if (platform::recoverBeforeUse(m_gcd.GetFileName(), Messages()) ==
            platform::SaveRecovery::Busy)
            return FALSE;
    } catch (const std::bad_alloc &) {
        Messages().show(common::gcdNoMemoryToReadText(m_gcd.GetFileName()),
                        platform::MessageIcon::Warning, platform::MessageButtons::Ok);
        return FALSE;
    }
    if (!m_gcd.Open())
        return FALSE;
    // The plot preference and minimum plot size come from the application only after a successful
    // open.
    if (CStavloApp *app = StavloApp()) {
        m_bPlots = app->GetPlots();
        m_fMinPlotSize = app->GetPlotSize();
    }
    NotifyViews(HintTree);
    return TRUE;
}

BOOL CDstDoc::OnSaveDocument(const QString &path)
{
    const std::string oldName = m_gcd.GetFileName();
    const std::string target = path.toStdString();
    try {
        // The recovery check on the target runs before the save. Only running out of memory here
        // stops the save.
        platform::recoverBeforeUse(target, Messages());
    } catch (const std::bad_alloc &) {
        Messages().show(common::gcdNoMemoryToSaveText(target), platform::MessageIcon::Warning,
                        platform::MessageButtons::Ok);
        return FALSE;
    }
    if (!m_gcd.Save(target))
        return FALSE; // the message was shown; the document stays modified
    SetModifiedFlag(FALSE);
    // The tree's root shows the file's path.
    if (m_gcd.GetFileName() != oldName)
        NotifyViews(HintTree);
    return TRUE;
}

void CDstDoc::OnCloseDocument()
{
    m_gcd.Close();
    CDocument::OnCloseDocument();
}

CGcdData *CDstDoc::GetSection(int index) const
{
    // Any index outside the sections, −1 included, yields null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_gcd.GetSections().size())
        return nullptr;
    return m_gcd.GetSections()[static_cast<std::size_t>(index)].get();
}

CGcdData *CDstDoc::GetSelectedSection() const
{
    return GetSection(m_nSection);
}

void CDstDoc::SetSelectedSection(int index)
{
    // Choosing a different section clears the selected samples; re-selecting the same index keeps
    // them.
    if (index != m_nSection)
        ClearSelection();
    m_nSection = index;
}

void CDstDoc::SelectSection(int index)
{
    const CGcdData *section = GetSection(index);
    const PaneKind pane = PaneFor(section, m_bPlots != FALSE);
    int first = m_nFirstSample;
    int last = m_nLastSample;
    // The window is fitted to the section only when it will be plotted. A Plot pane implies a
    // section, since KeepWindow reads its rows.
    if (pane == PaneKind::Plot)
        KeepWindow(first, last, section->GetRows());
    if (!SwitchRightPane(pane))
        return;
    // The window and selection are committed only after the pane switched, so a failed switch
    // leaves the document unchanged.
    m_nFirstSample = first;
    m_nLastSample = last;
    SetSelectedSection(section ? index : -1);
    NotifyViews(HintData);
}

void CDstDoc::SetPlotLayout(float paneHeight, float plotHeight, float neededHeight)
{
    m_fPaneHeight = paneHeight;
    m_fPlotHeight = plotHeight;
    m_fNeededHeight = neededHeight;
}

void CDstDoc::ClearSelection()
{
    m_arSelected.clear();
}

int CDstDoc::AddToSelection(int sample)
{
    // Selecting the same sample twice does not add it again; the existing position comes back
    // instead. Example: with {4, 9} selected, 9 returns 1 and 2 returns 2.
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
    // The frame whose left pane is one of this document's views is preferred. Otherwise it is the
    // first view's frame, or null when there are no views.
    for (CView *view : GetViews())
        if (auto *frame = dynamic_cast<CChildFrame *>(view->GetParentFrame());
            frame && frame->HoldsTree(view))
            return frame;
    return GetViews().empty() ? nullptr : GetViews().front()->GetParentFrame();
}

int CDstDoc::GetSelectedRowCount() const
{
    const CGcdData *section = GetSelectedSection();
    // −1 means no section or a text section. A numeric section with no rows gives 0.
    return section && !section->IsText() ? section->GetRows() : -1;
}

BOOL CDstDoc::SwitchRightPane(PaneKind kind)
{
    // The pane of this document's own window, whichever window is active.
    auto *frame = dynamic_cast<CChildFrame *>(GetOwnFrame());
    if (!frame)
        return FALSE;
    return frame->SwitchRightPane(kind, this);
}

void CDstDoc::SetPlots(BOOL on)
{
    m_bPlots = on;
    ShowSection();
}

void CDstDoc::ShowSection()
{
    CGcdData *section = GetSelectedSection();
    if (!section || section->IsText())
        return;
    // A plotted section is shown from its first row to its last. Text or no selection changes
    // nothing.
    if (PaneFor(section, m_bPlots != FALSE) == PaneKind::Plot) {
        m_nFirstSample = 0;
        m_nLastSample = section->GetRows() - 1;
        SwitchRightPane(PaneKind::Plot);
    } else {
        SwitchRightPane(PaneKind::Table);
    }
}

void CDstDoc::ApplyGraphOptions(BOOL plots, float minPlotSize)
{
    // The pane switches before the new size is stored and the views are notified.
    SetPlots(plots);
    m_fMinPlotSize = minPlotSize;
    NotifyViews(HintData);
}

void CDstDoc::EditNumericAt(int section, int sample)
{
    // The index is checked against the sections directly, independent of the current selection.
    if (section < 0 || static_cast<std::size_t>(section) >= m_gcd.GetSections().size())
        return;
    CGcdData *data = m_gcd.GetSections()[static_cast<std::size_t>(section)].get();
    if (data->IsText())
        return;
    CEditNumericDlg dialog;
    dialog.m_pSection = data;
    dialog.m_pDoc = this;
    dialog.m_strTitle = FromWindows1252(data->GetHeader());
    dialog.m_nSelectRow = sample;
    if (dialog.DoModal() != IDOK)
        return;
    // Marking the lines stale after OK makes the next Save format them from the values, instead of
    // writing the lines as read.
    data->MarkLinesStale();
    SetModifiedFlag(TRUE);
    NotifyViews(HintData);
}

void CDstDoc::SetTextLines(int index, const std::vector<std::string> &lines)
{
    CGcdData *section = GetSection(index);
    if (!section)
        return;
    // Text lines replace the section's lines directly. They are written as held, so nothing is
    // marked stale.
    section->SetLines(lines);
    SetModifiedFlag(TRUE);
    NotifyViews(HintData);
}

void CDstDoc::DeleteAndFill()
{
    CGcdData *section = GetSelectedSection();
    if (!section)
        return;
    // The qualified name calls the free function, not this member. Only Filled goes on; the other
    // results leave the selection and the modified flag as they were.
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
    NotifyViews(HintData);
}

void CDstDoc::OnViewPlots()
{
    // The flag always flips. The pane switches and the views update only while a numeric section
    // is selected.
    m_bPlots = m_bPlots ? FALSE : TRUE;
    CGcdData *section = GetSelectedSection();
    if (section && !section->IsText()) {
        ShowSection();
        NotifyViews(HintData);
    }
}

void CDstDoc::OnUpdateViewPlots(CCmdUI *pUI)
{
    UpdateToggle(pUI, m_bPlots);
}

void CDstDoc::OnSectionName()
{
    CGcdData *section = GetSelectedSection();
    if (!section)
        return;
    CSectionNameDlg dialog;
    dialog.m_strOldName = FromWindows1252(section->GetName());
    dialog.m_strNewName = dialog.m_strOldName;
    dialog.m_pGcd = &m_gcd;
    if (dialog.DoModal() != IDOK)
        return;
    // A rename sets the name, rebuilds the title from its parts and remakes the key. The rebuilt
    // title also makes WriteProblem check the name for blanks.
    section->SetName(ToWindows1252(dialog.m_strNewName));
    section->BuildTitle();
    section->MakeKey();
    SetModifiedFlag(TRUE);
    NotifyViews(HintTree);
}

void CDstDoc::OnAddTextSection()
{
    CTextSectionDlg dialog;
    dialog.m_pGcd = &m_gcd;
    if (dialog.DoModal() != IDOK)
        return;
    m_gcd.AddSection(MakeTextSection(ToWindows1252(dialog.m_strName), dialog.m_arLines));
    SetModifiedFlag(TRUE);
    // A new section leaves nothing selected.
    SetSelectedSection(-1);
    NotifyViews(HintTree | HintData);
}

void CDstDoc::OnDeleteSection()
{
    CGcdData *section = GetSelectedSection();
    if (!section)
        return;
    const QString question =
        "Are you sure you want to delete the section " + FromWindows1252(section->GetHeader());
    // Only Yes deletes; No and Cancel both keep the section.
    if (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    // A selected section means m_nSection is in range, so the cast to unsigned is taken from a
    // non-negative index.
    m_gcd.RemoveSection(static_cast<unsigned>(m_nSection));
    SetSelectedSection(-1);
    SetModifiedFlag(TRUE);
    NotifyViews(HintTree | HintData);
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
    // A null section is reported as a lack of memory, and nothing is added.
    if (!section) {
        AfxMessageBox(kMsgNoMemory, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_gcd.AddSection(std::move(section));
    SetModifiedFlag(TRUE);
    SetSelectedSection(-1);
    NotifyViews(HintTree | HintData);
}

void CDstDoc::OnClearSelection()
{
    // Clearing the selected samples redraws the data views.
    ClearSelection();
    NotifyViews(HintData);
}

} // namespace stavlo
