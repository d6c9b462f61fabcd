// The open and save dialogs: a filter list in the programs' "Name|*.a;*.b|...||" form, a
// 1-based filter index in and out, a starting folder and the chosen path (or paths, when
// several may be chosen). Extensions match without regard to case, as the programs' users
// expect from their files. A folder mode chooses a folder instead, with a check of the
// program's that may refuse the choice and keep the dialog open.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

namespace platform {

class CFileDialog
{
public:
    CFileDialog(BOOL bOpenFileDialog, const QString &defExt = QString(),
                const QString &fileName = QString(),
                UINT flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const QString &filter = QString(), QWidget *pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    int DoModal();
    // The chosen path; with several chosen, the first.
    QString GetPathName() const { return m_paths.value(0); }
    // Every chosen path, in the order the dialog gave them.
    QStringList GetPathNames() const { return m_paths; }

    // Gets the chosen folder (a full path without a trailing separator, not necessarily an
    // existing one) and answers whether it is taken; false keeps the dialog open. The check
    // tells the user why itself.
    using FolderCheck = std::function<bool(const QString &folder)>;
    // Turns the dialog into a folder chooser (its OK button reads "Select"), listing files
    // too when bShowFiles is set. Without a check only existing folders are taken.
    void SetFolderMode(bool bShowFiles, FolderCheck check = {});

    struct
    {
        unsigned nFilterIndex = 1; // 1-based
        QString lpstrInitialDir;
        QString lpstrTitle;
        UINT Flags = 0;
    } m_ofn;

    // "Name|*.a;*.b" pairs as Qt name filters whose patterns ignore case.
    static QStringList QtFilters(const QString &filter);

    // While the dialog is shown: its window, and the folder it shows (a full path without a
    // trailing separator).
    QFileDialog *GetDialogWindow() const { return m_pDialog; }
    QString GetFolderPath() const;

protected:
    // Called once the dialog is set up, before it shows: a derived dialog changes its controls
    // (found by their object names) here.
    virtual void OnInitDone() {}
    // Called whenever the dialog comes to show another folder, by the user or the program.
    virtual void OnFolderChange() {}

private:
    bool m_bOpen;
    QString m_strDefExt;
    QString m_strFileName;
    QString m_strFilter;
    QWidget *m_pParent;
    QStringList m_paths;
    bool m_bFolders = false;
    bool m_bShowFiles = false;
    FolderCheck m_folderCheck;
    QFileDialog *m_pDialog = nullptr;
};

} // namespace platform
