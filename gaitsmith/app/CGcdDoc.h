// Gaitsmith's one document: a folder, listed by the user's extensions, with a check box, a size,
// a date and a log message per file.
#pragma once

#include "platform/ui/CDocument.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gaitsmith {

using platform::BOOL;

// One listed file.
class CFileList : public platform::CObject
{
public:
    // The size as the list shows it ("1024 Bytes", "1 KB", "3 MB").
    QString GetSizeText() const;

    QString m_strName; // without folder
    QString m_strPath;
    std::uint64_t m_nSize = 0;
    BOOL m_bChecked = platform::TRUE;
    QString m_strLog;                // what the last export said of the file
    std::int64_t m_timeModified = 0; // seconds since 1970 UTC
};

class CGcdDoc : public platform::CDocument
{
    Q_OBJECT

public:
    CGcdDoc();
    ~CGcdDoc() override;

    BOOL OnNewDocument() override;
    void OnCloseDocument() override;
    BOOL IsModified() override { return platform::FALSE; }

    void OnSelectDirectory();
    void OnOptions();
    void OnClearLog();

    void ClearFileList();
    // Appends the regular files of m_strFolder whose extension is ext (without regard to case),
    // in the order the file system gives them.
    void AddFolderFiles(const QString &ext);
    // Lists m_strFolder anew by every extension, as Select Directory does after its choice.
    void ListFolder();
    // Writes every file's log into the Log column of the view's rows.
    void RefreshLog();

    // The listed files, in the order of the view's rows: row i is file i.
    std::size_t GetFileCount() const { return m_arFiles.size(); }
    const CFileList &GetFile(std::size_t index) const { return *m_arFiles[index]; }
    const QStringList &GetExtensions() const { return m_arExtensions; }
    const QString &GetFolder() const { return m_strFolder; }
    const QString &GetMultiVariable() const { return m_strMultiVariable; }
    const QStringList &GetSingleVariables() const { return m_arSingleVariables; }
    // The list was rebuilt and the view has not refilled its rows yet.
    BOOL GetListChanged() const { return m_bListChanged; }

    // What the view and the dialogs tell the document.
    void SetListChanged(BOOL changed) { m_bListChanged = changed; }
    void SetFileChecked(std::size_t index, BOOL checked) { m_arFiles[index]->m_bChecked = checked; }
    void SetFileLog(std::size_t index, const QString &log) { m_arFiles[index]->m_strLog = log; }
    void SetExportChoice(const QStringList &singleVariables, const QString &multiVariable)
    {
        m_arSingleVariables = singleVariables;
        m_strMultiVariable = multiVariable;
    }
    void AddExtension(const QString &ext) { m_arExtensions << ext; }
    void RemoveExtension(int index) { m_arExtensions.removeAt(index); }
    // The extension list as the options page would leave it.
    void SetExtensionsForTests(const QStringList &extensions) { m_arExtensions = extensions; }

private:
    std::vector<std::unique_ptr<CFileList>> m_arFiles;
    QStringList m_arExtensions;
    QString m_strFolder; // ends in "/"
    QString m_strMultiVariable;
    QStringList m_arSingleVariables;
    BOOL m_bListChanged = platform::FALSE;
};

} // namespace gaitsmith
