// The folder picker: the open dialog turned into a folder chooser whose OK button reads
// "Select". In place of the file-name box it shows the current folder, labelled "Current
// Folder", in a read-only box that follows the user through the folders; the file-type
// controls show only when files are listed with a filter. Pressing Select checks the folder
// (asking to create a missing one) and gives it back ending in the path separator. Gaitsmith
// and Seekwell choose their folders with it.
#pragma once

#include "platform/ui/CFileDialog.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace common {

class CSelectFolderDialog : public platform::CFileDialog
{
public:
    // The flags and filter are those of the open dialog; files are listed beside the folders
    // only when bShowFiles is set.
    explicit CSelectFolderDialog(platform::BOOL bShowFiles,
                                 const QString &initialFolder = QString(),
                                 platform::UINT flags = platform::OFN_HIDEREADONLY,
                                 const QString &filter = QString(), QWidget *pParentWnd = nullptr);

    // IDOK when a folder was accepted.
    int DoModal();

    QString GetSelectedFolder() const { return m_strSelectedFolder; }
    void SetSelectedFolder(const QString &folder) { m_strSelectedFolder = folder; }

    // The check made when Select is pressed on path (what the dialog shows, with or without a
    // trailing separator). It refuses an empty path, a path holding an empty name ("//") and
    // an entry that is not a folder with "Invalid Folder"; a missing folder may be created
    // (with its parents) or taken as it is. On acceptance selected is the folder followed by
    // one separator ("/" stays "/"). The messages go through the application's message boxes.
    static bool AcceptFolder(QString path, QString &selected);

    bool m_bShowFiles;
    QString m_strSelectedFolder;
    QString m_strTitle = "Select folder";
    // The read-only folder box (object name "102"), while the dialog is shown.
    QPointer<QLineEdit> m_pFolderEdit;

protected:
    void OnInitDone() override;
    void OnFolderChange() override;

private:
    // The dialog shows a place that is no folder (the Computer view).
    bool InVirtualPlace() const;
    // The folder Select takes: the one shown, or in a place that is no folder the folder chosen
    // in its list (empty when none is).
    QString ChosenFolder() const;
    // The box shows the chosen folder, and Select is enabled only when there is one.
    void ShowCurrentFolder();

    bool m_bFilter; // files are listed with a filter
};

} // namespace common
