// The application object the programs share.
#include "common/CSuiteApp.h"

#include "common/PathParts.h"
#include "common/ProfileNames.h"
#include "platform/base/Message.h"
#include "platform/base/Registry.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CFrameWnd.h"

#include <csignal>

namespace common {

CSuiteApp::CSuiteApp(const Program &program)
    : CWinApp(program.name), m_pShowAbout(program.showAbout)
{
    // A file-size limit (ulimit -f) then fails a write with EFBIG, which the save reports and
    // survives, instead of ending the program with its unsaved edits. The program's own choice:
    // a library leaves its host's signals alone.
    std::signal(SIGXFSZ, SIG_IGN);
    program.registerResources(*this);
    // About is always bound; Home Page only when the program gives a command number, so a program
    // without one has no handler for it.
    OnCommand(platform::ID_APP_ABOUT, &CSuiteApp::OnAppAbout);
    if (program.nHomePageID != 0)
        OnCommand(program.nHomePageID, &CSuiteApp::OnHomePage);
}

void CSuiteApp::OnAppAbout()
{
    m_pShowAbout();
}

void CSuiteApp::OnHomePage()
{
    platform::AfxOpenWebPage(kHomePageUrl);
}

void CSuiteApp::LoadProfile(int nMaxMRU, const QString &registryKey)
{
    // The key is set before LoadStdProfileSettings, so the recent-file list and the other standard
    // settings are read from under it.
    SetRegistryKey(registryKey);
    // Without a home folder the settings live elsewhere, or nowhere: the user is told once.
    if (const std::string notice = platform::Registry::settingsNotice(); !notice.empty())
        GetMessageSink().show(notice, platform::MessageIcon::Information);
    LoadStdProfileSettings(nMaxMRU);
}

void CSuiteApp::LoadProfile(int nMaxMRU)
{
    LoadProfile(nMaxMRU, kRegistryKey);
}

platform::CDocTemplate *CSuiteApp::AddMultiDocTemplate(platform::UINT nIDResource,
                                                       const platform::CRuntimeClass *pDocClass,
                                                       const platform::CRuntimeClass *pFrameClass,
                                                       const platform::CRuntimeClass *pViewClass)
{
    auto *pTemplate =
        new platform::CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass);
    AddDocTemplate(pTemplate);
    return pTemplate;
}

void CSuiteApp::OpenFileFromDialog(const char *filter, unsigned char *pFilterIndex)
{
    using namespace platform;
    CFileDialog dialog(TRUE, QString(), QString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    // The folder comes from the profile; before any file has been opened, the entry falls back to
    // an empty string.
    dialog.m_ofn.lpstrInitialDir = GetProfileString(kSectionSettings, kEntryStartDir, QString());
    if (pFilterIndex)
        dialog.m_ofn.nFilterIndex = *pFilterIndex;
    if (dialog.DoModal() != IDOK)
        return;
    // The index is written back only after OK, so Cancel leaves the caller's filter as it was; it
    // is narrowed to the caller's byte.
    if (pFilterIndex)
        *pFilterIndex = static_cast<unsigned char>(dialog.m_ofn.nFilterIndex);
    const QString path = dialog.GetPathName();
    const std::string bytes = path.toStdString();
    // Only the drive and directory parts of the chosen path are kept, without the file name, as
    // the next dialog's starting folder.
    WriteProfileString(kSectionSettings, kEntryStartDir,
                       QString::fromStdString(SplitPathDrive(bytes) + SplitPathDir(bytes)));
    // The folder is stored before the open, so it is remembered even if the document then fails to
    // open.
    OpenDocumentFile(path);
}

platform::BOOL CSuiteApp::StartMainFrame(platform::CFrameWnd *pFrame, platform::UINT nIDResource,
                                         bool bNewDocument)
{
    if (!LoadMainFrame(pFrame, nIDResource))
        return platform::FALSE;
    using platform::CCommandLineInfo;
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // With no arguments and bNewDocument false, the command is FileNew, the condition is false,
    // ProcessShellCommand never runs, and the window shows with no document; any other command, or
    // bNewDocument true, is carried out and its failure ends start-up.
    if ((bNewDocument || cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew) &&
        !ProcessShellCommand(cmdInfo))
        return platform::FALSE;
    // The window appears only once the command line has been carried out.
    m_pMainWnd->ShowWindow(platform::SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();
    return platform::TRUE;
}

} // namespace common
