// The recent-file list.
#include "platform/ui/CRecentFileList.h"

#include "platform/ui/CWinApp.h"

namespace platform {

CRecentFileList::CRecentFileList(QString section, QString entryFormat, int size)
    : m_strSectionName(std::move(section)), m_strEntryFormat(std::move(entryFormat)),
      m_nSize(size < 0 ? 0 : size)
{}

void CRecentFileList::Add(const QString &path)
{
    if (m_nSize == 0 || path.isEmpty())
        return;
    // Paths on Linux differ by case, so an entry is the same file only when it is the same text.
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::GetDisplayName(int index) const
{
    return QString("&%1 %2").arg(index + 1).arg(m_files.value(index));
}

void CRecentFileList::ReadList(const CWinApp &app)
{
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = app.GetProfileString(m_strSectionName, m_strEntryFormat.arg(i + 1));
        if (!path.isEmpty())
            m_files.append(path);
    }
}

void CRecentFileList::WriteList(CWinApp &app) const
{
    for (int i = 0; i < m_nSize; ++i)
        app.WriteProfileString(m_strSectionName, m_strEntryFormat.arg(i + 1), m_files.value(i));
}

} // namespace platform
