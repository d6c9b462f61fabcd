// The recent-file list: the last files opened, newest first, kept in the profile section
// "Recent File List" as File1, File2, ... and shown in the File menu as "&1 path".
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class CWinApp;

class CRecentFileList
{
public:
    CRecentFileList(QString section, QString entryFormat, int size);

    void Add(const QString &path);
    void Remove(int index);
    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    QString operator[](int index) const { return m_files.value(index); }
    // The menu text of an entry: "&1 path".
    QString GetDisplayName(int index) const;

    void ReadList(const CWinApp &app);
    void WriteList(CWinApp &app) const;

private:
    QString m_strSectionName;
    QString m_strEntryFormat;
    int m_nSize;
    QStringList m_files;
};

} // namespace platform
