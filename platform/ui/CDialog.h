// Dialogs: modal (DoModal) or modeless (Create), with controls placed in dialog units and found
// by their ids (the control helpers of CDlgControls), OnInitDialog, OnOK and OnCancel. Enter
// runs OnOK, Escape and the close box run OnCancel; what they do is the dialog's own choice.
// A dialog keeps the size of its template while it is shown.
// Commands a dialog does not handle go on to the application (the Help command among them).
#pragma once

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/DlgControls.h"

#include <QDialog>

namespace platform {

class CDialog : public QDialog, public CCmdTarget, public CDlgControls
{
public:
    explicit CDialog(UINT nIDTemplate = 0, QWidget *pParentWnd = nullptr);

    virtual int DoModal();
    // Shows the dialog modeless; FALSE when it cannot be shown.
    virtual BOOL Create(UINT nIDTemplate, QWidget *pParentWnd = nullptr);
    virtual BOOL DestroyWindow();
    bool IsWindowCreated() const { return m_bCreated; }
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    void EndDialog(int nResult);
    UINT GetTemplateID() const { return m_nIDTemplate; }

    // Own commands first, then the application's.
    bool OnCmdMsg(UINT id, CCmdUI *pUI) override;
    // A click on the button sends the Help command (ID_HELP) to this dialog.
    void SetHelpButton(int id);

    // The size of the template and its controls, in dialog units.
    void SetTemplateSize(int cx, int cy);
    // OK (the default button) and Cancel, 50 by 14 dialog units each at the given points; they
    // run OnOK and OnCancel.
    void AddOkCancelButtons(int okX, int okY, int cancelX, int cancelY);

protected:
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    // Fixes the dialog at its present size (a window only; a page follows its sheet).
    void KeepTemplateSize();
    void changeEvent(QEvent *event) override;

    UINT m_nIDTemplate;
    bool m_bCreated = false;
};

} // namespace platform
