// The open and save dialogs: a filter list in the programs' "Name|*.a;*.b|...||" form, a
// 1-based filter index in and out, a starting folder and the chosen path. Extensions match
// without regard to case, as the programs' users expect from their files.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

constexpr UINT OFN_HIDEREADONLY = 0x4;
constexpr UINT OFN_OVERWRITEPROMPT = 0x2;
constexpr UINT OFN_FILEMUSTEXIST = 0x1000;
constexpr UINT OFN_PATHMUSTEXIST = 0x800;

class CFileDialog
{
public:
    CFileDialog(BOOL bOpenFileDialog, const QString &defExt = QString(),
                const QString &fileName = QString(),
                UINT flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const QString &filter = QString(), QWidget *pParentWnd = nullptr);

    int DoModal();
    QString GetPathName() const { return m_strPathName; }

    struct
    {
        unsigned nFilterIndex = 1; // 1-based
        QString lpstrInitialDir;
        QString lpstrTitle;
        UINT Flags = 0;
    } m_ofn;

    // "Name|*.a;*.b" pairs as Qt name filters whose patterns ignore case.
    static QStringList QtFilters(const QString &filter);

private:
    bool m_bOpen;
    QString m_strDefExt;
    QString m_strFileName;
    QString m_strFilter;
    QWidget *m_pParent;
    QString m_strPathName;
};

} // namespace platform
