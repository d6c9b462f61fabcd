// Dialogs: modal (DoModal) or modeless (Create), with controls placed in dialog units and found
// by their ids (a control's id is its objectName), OnInitDialog, OnOK and OnCancel. Enter runs
// OnOK, Escape and the close box run OnCancel; what they do is the dialog's own choice.
#pragma once

#include "platform/ui/CCmdTarget.h"

#include <QDialog>
#include <QRect>

namespace platform {

// Dialog units to pixels for a font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
QRect MapDialogRect(const QFont &font, const QRect &dlu);

class CDialog : public QDialog, public CCmdTarget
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

    QWidget *GetDlgItem(int id) const;
    void SetDlgItemText(int id, const QString &text);
    QString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, int nCheck);
    int IsDlgButtonChecked(int id) const;
    // Reads a number field; on text that is not a number shows "Please enter a number.",
    // gives the field the focus and returns false.
    bool GetDlgItemFloat(int id, float &value);
    void SetDlgItemFloat(int id, float value);

    // The size of the template and its controls, in dialog units.
    void SetTemplateSize(int cx, int cy);
    template <typename W> W *AddControl(W *control, int id, int x, int y, int cx, int cy)
    {
        PlaceControl(control, id, QRect(x, y, cx, cy));
        return control;
    }

protected:
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void PlaceControl(QWidget *control, int id, const QRect &dlu);

    UINT m_nIDTemplate;
    bool m_bCreated = false;
};

} // namespace platform
