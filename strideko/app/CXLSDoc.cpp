// The spreadsheet document.
#include "strideko/app/CXLSDoc.h"

#include "strideko/app/CInvertDataDlg.h"
#include "strideko/app/CSelectCyclesDlg.h"
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/Resource.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/FileIO.h"

namespace strideko {

using namespace platform;

CXLSDoc::CXLSDoc()
{
    // Convert Type also gets an update handler, which enables and relabels it to suit the
    // spreadsheet's version.
    OnCommand(ID_FILE_EXPORT, &CXLSDoc::OnExport);
    OnCommand(ID_TOOLS_INVERT_DATA, &CXLSDoc::OnInvertData);
    OnCommand(ID_TOOLS_CONVERT_TYPE, &CXLSDoc::OnConvertType);
    OnUpdateCommandUI(ID_TOOLS_CONVERT_TYPE, &CXLSDoc::OnUpdateConvertType);
}

BOOL CXLSDoc::OnOpenDocument(const QString &path)
{
    // The Show GCD Names option is read only when the document opens, so a later change to it
    // affects only documents opened afterwards. The name sink passes each name the reader reports
    // into the application's known names. Without an application object, neither of these is done.
    CStridekoApp *app = StridekoApp();
    if (app) {
        m_bShowGcdNames = app->GetShowGcdNamesOption();
        m_xls.SetNameSink([app](const std::string &name) { app->AddKnownName(name); });
    }
    // Not while another program is saving it (the user is told).
    if (CWinApp *winApp = AfxGetApp();
        winApp && platform::recoverBeforeUse(path.toStdString(), winApp->GetMessageSink()) ==
                      platform::SaveRecovery::Busy)
        return FALSE;
    // If the read fails, the reader's error text is converted from Windows-1252, shown, and the
    // open fails.
    if (!m_xls.Open(path.toStdString())) {
        AfxMessageBox(FromWindows1252(m_xls.GetError()), MB_OK);
        return FALSE;
    }
    // With at least one column the first channel is selected; with none, -1 means no channel.
    m_nChannel = -1;
    if (m_xls.GetColumns() > 0)
        m_nChannel = 0;
    // The flag is set before UpdateAllViews so that each view refills its lists in OnUpdate.
    m_bRebuild = TRUE;
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CXLSDoc::OnSaveDocument(const QString &path)
{
    CWaitCursor wait;
    // Unlike the open, the result of the recovery is ignored here, and the write goes ahead.
    platform::recoverBeforeUse(path.toStdString(), AfxGetApp()->GetMessageSink());
    if (!m_xls.Write(path.toStdString(), AfxGetApp()->GetMessageSink()))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CXLSDoc::OnCloseDocument()
{
    m_xls.Close();
    CDocument::OnCloseDocument();
}

void CXLSDoc::SelectChannel(int index)
{
    // An index outside 0 to columns-1 becomes -1. With 4 columns, both 4 and -2 give no channel.
    m_nChannel = index >= 0 && index < m_xls.GetColumns() ? index : -1;
    UpdateAllViews(nullptr);
}

QString CXLSDoc::GetChannelDisplayName(int index) const
{
    const CSKData *column = m_xls.GetColumn(index);
    if (!column)
        return QString();
    const QString name = FromWindows1252(column->GetName());
    const CStridekoApp *app = StridekoApp();
    if (!m_bShowGcdNames || !app)
        return name;
    // The lookup uses the base name, so columns that share it get the same mapped name. The side
    // only adds a prefix: for the mapped name "Knee", side 2 gives "RightKnee".
    const std::string gcd = app->GetMappings().FindGcdName(column->GetBaseName());
    if (gcd.empty())
        return name;
    switch (column->GetSide()) {
    case 1:
        return "Left" + FromWindows1252(gcd);
    case 2:
        return "Right" + FromWindows1252(gcd);
    default:
        return FromWindows1252(gcd);
    }
}

void CXLSDoc::SyncChannel(const QString &displayName, const std::string &sourcePath)
{
    // The document the choice was made in is recognised by its path, with case ignored, and is
    // left unchanged.
    if (QString::fromStdString(sourcePath)
            .compare(QString::fromStdString(m_xls.GetPathName()), Qt::CaseInsensitive) == 0)
        return;
    for (int i = 0; i < m_xls.GetColumns(); ++i) {
        if (GetChannelDisplayName(i).compare(displayName, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first column with a matching shown name counts. If that column is already
        // selected, nothing is updated.
        if (i != m_nChannel) {
            // The flag is set before SelectChannel sends its update, so the view moves its combo
            // box to the new channel.
            m_bSelectionSynced = TRUE;
            SelectChannel(i);
        }
        return;
    }
}

void CXLSDoc::InvertChannels(const std::vector<int> &channels)
{
    bool changed = false;
    // Indexes that name no column are skipped. An index listed twice is negated twice.
    for (int i : channels) {
        if (CSKData *column = m_xls.GetColumn(i)) {
            column->Negate();
            changed = true;
        }
    }
    if (changed)
        SetModifiedFlag(TRUE);
    // The views rebuild even when no column changed.
    Rebuild();
}

void CXLSDoc::Rebuild()
{
    m_bRebuild = TRUE;
    UpdateAllViews(nullptr);
}

void CXLSDoc::OnExport()
{
    CStridekoApp *app = StridekoApp();
    if (!app)
        return;
    CSelectCyclesDlg dialog(m_xls);
    if (dialog.DoModal() != IDOK)
        return;
    // The error flag is reset so that AskToShowLog reflects only this run. ConvertToGcd's cancel
    // result is not used here.
    if (app->GetClearLog())
        app->ClearLog();
    app->SetLogErrors(false);
    app->ConvertToGcd(m_xls);
    app->FlushLog();
    app->AskToShowLog();
}

void CXLSDoc::OnInvertData()
{
    CInvertDataDlg dialog(*this);
    if (dialog.DoModal() == IDOK)
        InvertChannels(dialog.m_arChecked);
    else
        Rebuild();
}

void CXLSDoc::OnConvertType()
{
    bool changed;
    {
        CWaitCursor wait;
        // ConvertType reports whether it changed the spreadsheet. Only then is the document marked
        // modified and rebuilt, after the wait cursor has gone.
        changed = m_xls.ConvertType(AfxGetApp()->GetMessageSink());
    }
    if (!changed)
        return;
    SetModifiedFlag(TRUE);
    Rebuild();
}

void CXLSDoc::OnUpdateConvertType(CCmdUI *pUI)
{
    // The text is replaced only when the version allows the command.
    pUI->Enable(CSKXls::ConvertTypeEnabled(m_xls.GetVersion()) ? TRUE : FALSE);
    if (CSKXls::ConvertTypeEnabled(m_xls.GetVersion()))
        pUI->SetText(QString::fromStdString(CSKXls::ConvertTypeText(m_xls.GetVersion(), {})));
}

} // namespace strideko
