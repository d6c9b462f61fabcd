// The control helpers of every window that holds a dialog's controls (dialogs, property pages,
// form views): controls placed in dialog units and found by their ids (a control's id is its
// objectName), their texts and check states, and the number fields with the framework's
// messages for text they cannot take.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QRect>
#include <QString>

#include <climits>

class QFont;
class QWidget;

namespace platform {

// Dialog units to pixels for a font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
QRect MapDialogRect(const QFont &font, const QRect &dlu);

class CDlgControls
{
public:
    virtual ~CDlgControls() = default;

    QWidget *GetDlgItem(int id) const;
    void SetDlgItemText(int id, const QString &text);
    QString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, int nCheck);
    int IsDlgButtonChecked(int id) const;

    // The number fields. On text the field cannot take they show the framework's message
    // ("Please enter an integer.", "Please enter a positive integer.", "Please enter a
    // number.", or the range message when bounds were given and the number is outside them),
    // give the field the focus and return false, leaving value as it was.
    bool GetDlgItemInt(int id, int &value, int nMin = INT_MIN, int nMax = INT_MAX);
    bool GetDlgItemUInt(int id, UINT &value, UINT nMin = 0, UINT nMax = UINT_MAX);
    bool GetDlgItemFloat(int id, float &value);
    void SetDlgItemInt(int id, long long value);
    void SetDlgItemFloat(int id, float value);

    // Gives the control the focus, with all its text selected when it is an edit field (or
    // an editable combo box), so that what the user types next replaces it: where a dialog
    // sends the user back to a value it refused.
    void GotoDlgCtrl(QWidget *control);

    template <typename W> W *AddControl(W *control, int id, int x, int y, int cx, int cy)
    {
        PlaceControl(control, id, QRect(x, y, cx, cy));
        return control;
    }

protected:
    explicit CDlgControls(QWidget *host) : m_pHost(host) {}
    // Makes the control a child of the host with the id, at the dialog-unit rectangle (a combo
    // box as tall as one line: the rectangle's height is that of its open list).
    virtual void PlaceControl(QWidget *control, int id, const QRect &dlu);
    // Shows the framework's message for a refused field and sends the user back to it
    // (GotoDlgCtrl).
    void RefuseField(int id, const QString &message);

private:
    bool GetIntegerField(int id, bool bSigned, long long nMin, long long nMax, bool bounded,
                         long long &value);

    QWidget *m_pHost;
};

} // namespace platform
