// A property sheet: pages in tabs, with OK, Cancel and Apply. Both OK and Apply run the apply
// handler of every page that has been shown; a page that refuses keeps the sheet open on it.
#pragma once

#include "platform/ui/CDialog.h"

#include <vector>

class QPushButton;
class QTabWidget;

namespace platform {

class CPropertyPage;

class CPropertySheet : public CDialog
{
public:
    explicit CPropertySheet(const QString &caption, QWidget *pParentWnd = nullptr,
                            int iSelectPage = 0);

    void AddPage(CPropertyPage *pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage *GetPage(int index) const;
    CPropertyPage *GetActivePage() const;
    BOOL SetActivePage(int index);
    int DoModal() override;
    // The Cancel button reads "Close" from now on.
    void CancelToClose();
    // Runs every shown page's apply handler; false when one refused.
    bool Apply();
    void OnPageModified();
    QPushButton *GetApplyButton() const { return m_pApply; }
    QPushButton *GetCancelButton() const { return m_pCancel; }
    // The Help button (hidden until shown) sends the Help command to the active page.
    void ShowHelpButton(BOOL bShow = TRUE);
    QPushButton *GetHelpButton() const { return m_pHelp; }

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowPage(int index);
    std::vector<CPropertyPage *> m_pages;
    std::vector<bool> m_created;
    QTabWidget *m_pTabs;
    QPushButton *m_pOK;
    QPushButton *m_pCancel;
    QPushButton *m_pApply;
    QPushButton *m_pHelp;
    int m_nStartPage;
    int m_nCurrent = -1;
};

} // namespace platform
