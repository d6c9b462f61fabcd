// The Average Files dialog: the files to average (all listed files to start with, the checked
// ones selected), with Add and Remove, the decimals of the written values and which sides are
// averaged.
#pragma once

#include "platform/ui/CDialog.h"

#include <QStringList>

namespace platform {
class CListCtrl;
}

namespace gaitsmith {

class CGcdDoc;
using platform::BOOL;

class CAverageDlg : public platform::CDialog
{
public:
    explicit CAverageDlg(CGcdDoc *pDoc, QWidget *pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCombine();
    void OnAdd();
    void OnRemove();
    // Appends the path unless it is listed already; false when it was.
    bool AddFile(const QString &path);
    platform::CListCtrl &GetFileList() const { return *m_pList; }

    CGcdDoc *m_pDoc;
    QStringList m_arFiles;
    int m_nResolution = 3;
    BOOL m_bReference = platform::FALSE;
    BOOL m_bLeft = platform::TRUE;
    BOOL m_bRight = platform::TRUE;
    BOOL m_bCombine = platform::FALSE;

private:
    platform::CListCtrl *m_pList;
};

} // namespace gaitsmith
