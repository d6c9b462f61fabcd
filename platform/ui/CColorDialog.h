// The colour dialog: starts on a colour and gives back the one the user chose, as COLORREF.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Gdi.h"

class QWidget;

namespace platform {

class CColorDialog
{
public:
    explicit CColorDialog(COLORREF clrInit = 0, UINT dwFlags = 0, QWidget *pParentWnd = nullptr);
    // IDOK when the user chose a colour.
    int DoModal();
    // The chosen colour, or the initial one before a choice.
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    QWidget *m_pParent;
};

} // namespace platform
