// Open and save dialogs on QFileDialog.
#include "platform/ui/CFileDialog.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>

namespace platform {

namespace {
// The folder chooser asks the program's check before it closes, in place of Qt's own test
// that the folder exists (the check may create it, or take a folder still to be made).
class FolderFileDialog : public QFileDialog
{
public:
    FolderFileDialog(QWidget *parent, CFileDialog::FolderCheck check)
        : QFileDialog(parent), m_check(std::move(check))
    {}
    QString m_strFolder;

protected:
    void accept() override
    {
        if (!m_check) {
            QFileDialog::accept();
            return;
        }
        const QString folder = ChosenFolder();
        if (!m_check(folder))
            return;
        m_strFolder = folder;
        QDialog::accept();
    }

private:
    // What the name field shows, as a full path: nothing typed is the folder shown (which Qt
    // may show by its own name); names Qt lists in quotes come from the selection.
    QString ChosenFolder() const
    {
        const QString shown = directory().absolutePath();
        const auto *edit = findChild<QLineEdit *>("fileNameEdit");
        const QString text = edit ? edit->text().trimmed() : QString();
        const QStringList selected = selectedFiles();
        QString folder;
        if (text.isEmpty() || (text == directory().dirName() && selected == QStringList{shown}))
            folder = shown;
        else if (text.contains('"'))
            folder = selected.value(selected.size() - 1, shown);
        else
            folder = QDir::cleanPath(directory().absoluteFilePath(text));
        if (folder.size() > 1 && folder.endsWith('/'))
            folder.chop(1);
        return folder;
    }

    CFileDialog::FolderCheck m_check;
};
} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const QString &defExt, const QString &fileName,
                         UINT flags, const QString &filter, QWidget *pParentWnd)
    : m_bOpen(bOpenFileDialog != FALSE), m_strDefExt(defExt), m_strFileName(fileName),
      m_strFilter(filter), m_pParent(pParentWnd)
{
    m_ofn.Flags = flags;
}

QStringList CFileDialog::QtFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            QString glob;
            for (QChar ch : pattern.trimmed()) {
                if (ch.isLetter() && ch.toLower() != ch.toUpper())
                    glob += QString("[%1%2]").arg(ch.toLower()).arg(ch.toUpper());
                else
                    glob += ch;
            }
            patterns << glob;
        }
        // The patterns in parentheses are what Qt filters by; the name is shown without them.
        result << QString("%1 (%2)").arg(parts[i], patterns.join(' '));
    }
    return result;
}

QString CFileDialog::GetFolderPath() const
{
    return m_pDialog ? m_pDialog->directory().absolutePath() : QString();
}

void CFileDialog::SetFolderMode(bool bShowFiles, FolderCheck check)
{
    m_bFolders = true;
    m_bShowFiles = bShowFiles;
    m_folderCheck = std::move(check);
}

int CFileDialog::DoModal()
{
    FolderFileDialog dialog(m_pParent ? m_pParent : AfxGetMainWnd(), m_folderCheck);
    dialog.setAcceptMode(m_bOpen || m_bFolders ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_bFolders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, !m_bShowFiles);
        // The check runs in the dialog's own accept, which a desktop's dialog would bypass.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setLabelText(QFileDialog::Accept, "Select");
    } else if (m_bOpen && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else {
        dialog.setFileMode(m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                        : QFileDialog::AnyFile);
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    dialog.setWindowTitle(m_ofn.lpstrTitle.isEmpty()
                              ? (m_bOpen ? QString("Open") : QString("Save As"))
                              : m_ofn.lpstrTitle);
    if (!m_strDefExt.isEmpty())
        dialog.setDefaultSuffix(m_strDefExt);
    const QStringList filters = QtFilters(m_strFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const unsigned index =
            m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= static_cast<unsigned>(filters.size())
                ? m_ofn.nFilterIndex
                : 1;
        dialog.selectNameFilter(filters[static_cast<int>(index - 1)]);
    }
    if (!m_ofn.lpstrInitialDir.isEmpty())
        dialog.setDirectory(m_ofn.lpstrInitialDir);
    if (!m_strFileName.isEmpty() && !m_bFolders)
        dialog.selectFile(m_strFileName);
    m_pDialog = &dialog;
    // The user enters folders from the list, the sidebar or the path box; the program (and
    // the history buttons) set the list's root, which its model reports.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [this] { OnFolderChange(); });
    if (auto *model = dialog.findChild<QFileSystemModel *>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog,
                         [this] { OnFolderChange(); });
    OnInitDone();
    const int shown = dialog.exec();
    m_pDialog = nullptr;
    if (shown != QDialog::Accepted ||
        (dialog.m_strFolder.isEmpty() && dialog.selectedFiles().isEmpty()))
        return IDCANCEL;
    m_paths =
        m_bFolders && m_folderCheck ? QStringList{dialog.m_strFolder} : dialog.selectedFiles();
    // With the details hidden Qt may answer with the name alone.
    const QString selected = dialog.selectedNameFilter();
    const QStringList parts = m_strFilter.split('|');
    for (int i = 0; i < filters.size(); ++i)
        if (filters[i] == selected || parts.value(2 * i) == selected)
            m_ofn.nFilterIndex = static_cast<unsigned>(i + 1);
    return IDOK;
}

} // namespace platform
