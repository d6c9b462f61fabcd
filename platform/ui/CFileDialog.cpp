// Open and save dialogs on QFileDialog.
#include "platform/ui/CFileDialog.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QFileDialog>

namespace platform {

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

int CFileDialog::DoModal()
{
    QFileDialog dialog(m_pParent ? m_pParent : AfxGetMainWnd());
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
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
    if (!m_strFileName.isEmpty())
        dialog.selectFile(m_strFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    m_strPathName = dialog.selectedFiles().front();
    // With the details hidden Qt may answer with the name alone.
    const QString selected = dialog.selectedNameFilter();
    const QStringList parts = m_strFilter.split('|');
    for (int i = 0; i < filters.size(); ++i)
        if (filters[i] == selected || parts.value(2 * i) == selected)
            m_ofn.nFilterIndex = static_cast<unsigned>(i + 1);
    return IDOK;
}

} // namespace platform
