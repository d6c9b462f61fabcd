// The folder picker on the framework's folder mode of the open dialog.
#include "common/CSelectFolderDialog.h"

#include "platform/ui/CWinApp.h"

#include <QDir>
#include <QFileInfo>

namespace common {

using platform::AfxMessageBox;

CSelectFolderDialog::CSelectFolderDialog(platform::BOOL bShowFiles, const QString &initialFolder,
                                         platform::UINT flags, const QString &filter,
                                         QWidget *pParentWnd)
    : CFileDialog(platform::TRUE, QString(), QString(), flags, bShowFiles ? filter : QString(),
                  pParentWnd),
      m_bShowFiles(bShowFiles != platform::FALSE)
{
    if (!initialFolder.isEmpty())
        m_ofn.lpstrInitialDir = initialFolder;
    m_ofn.lpstrTitle = m_strTitle;
}

int CSelectFolderDialog::DoModal()
{
    m_strSelectedFolder.clear();
    m_ofn.lpstrTitle = m_strTitle;
    QString selected;
    SetFolderMode(m_bShowFiles,
                  [&selected](const QString &folder) { return AcceptFolder(folder, selected); });
    const int result = CFileDialog::DoModal();
    if (result == platform::IDOK)
        m_strSelectedFolder = selected;
    return result;
}

bool CSelectFolderDialog::AcceptFolder(QString path, QString &selected)
{
    // An empty path would name no folder at all (taken literally it becomes the root); an
    // empty name inside the path is no folder either.
    if (path.isEmpty() || path.contains("//")) {
        AfxMessageBox("Invalid Folder", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink()) {
        const int answer =
            AfxMessageBox(path + "\n\nThis path does not exist. Do you want to create it?",
                          platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer == platform::IDYES) {
            QDir().mkpath(path);
            if (!QFileInfo(path).isDir()) {
                AfxMessageBox("Could not create folder:\n" + path, platform::MB_OK);
                return false;
            }
        }
    } else if (!entry.isDir()) {
        AfxMessageBox("Invalid Folder", platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    selected = path == "/" ? path : path + '/';
    return true;
}

} // namespace common
