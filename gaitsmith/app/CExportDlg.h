// The Export dialog: a sample file whose numeric sections offer the variables, a side filter,
// one multi-value variable and the checked single-value variables, and the table's path.
#pragma once

#include "platform/ui/CDialog.h"

#include <QStringList>

namespace platform {
class CComboBox;
class CListCtrl;
} // namespace platform

namespace gaitsmith {

class CGcdDoc;
using platform::BOOL;

class CExportDlg : public platform::CDialog
{
public:
    explicit CExportDlg(CGcdDoc *pDoc, QWidget *pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSelChangeDataFile();
    void OnSelChangeSide();
    // The side of a title as the dialog filters by it: 1 with "Right", else 0 with "Left"
    // (case as written), else 2.
    static int SideOfTitle(const QString &title);

    platform::CComboBox &GetDataFiles() const { return *m_pDataFiles; }
    platform::CComboBox &GetSide() const { return *m_pSide; }
    platform::CListCtrl &GetMultiList() const { return *m_pMulti; }
    platform::CListCtrl &GetSingleList() const { return *m_pSingle; }

    CGcdDoc *m_pDoc;
    int m_nDataFile = -1;
    int m_nSide = 2;
    QString m_strMultiVariable;
    QStringList m_arSingleVariables;
    QString m_strOutputPath;
    QStringList m_arMultiTitles;
    QStringList m_arSingleTitles;

private:
    void FillLists();
    platform::CComboBox *m_pDataFiles;
    platform::CComboBox *m_pSide;
    platform::CListCtrl *m_pMulti;
    platform::CListCtrl *m_pSingle;
};

} // namespace gaitsmith
