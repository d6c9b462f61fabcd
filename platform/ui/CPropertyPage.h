// A page of a property sheet: created when it is first shown; OnApply runs for every page that
// has been shown, both on OK and on Apply; SetModified enables Apply. The keys the page's
// controls leave alone are the sheet's.
#pragma once

#include "platform/ui/CDialog.h"

namespace platform {

class CPropertySheet;

class CPropertyPage : public CDialog
{
public:
    explicit CPropertyPage(UINT nIDTemplate, const QString &caption = QString());

    QString GetCaption() const { return m_strCaption; }
    void SetModified(BOOL bChanged = TRUE);
    bool IsModified() const { return m_bModified; }
    CPropertySheet *GetSheet() const { return m_pSheet; }

    // FALSE keeps the sheet open on this page.
    virtual BOOL OnApply() { return TRUE; }
    virtual BOOL OnSetActive() { return TRUE; }
    // Checks the page before another page or OK takes over; FALSE keeps it.
    virtual BOOL OnKillActive() { return TRUE; }
    // Own commands first, then the sheet's (and through it the application's).
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // Enter and Escape that no control of the page uses go on to the sheet, whose OK (the
    // default button) and Cancel answer them.
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class CPropertySheet;
    QString m_strCaption;
    CPropertySheet *m_pSheet = nullptr;
    bool m_bModified = false;
};

} // namespace platform
