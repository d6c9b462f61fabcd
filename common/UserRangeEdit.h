// The Vertical Range dialog run over a plotted object that keeps its own range (a DST/GCD
// section of Kinora or of Stavlo): its user range fills the dialog and takes its values back on
// OK.
#pragma once

#include "common/CVerticalRangeDlg.h"

namespace common {

// True when the user pressed OK and the range was taken back.
template <class Ranged> bool EditUserRange(QWidget *pParent, Ranged &ranged)
{
    CVerticalRangeDlg dialog(pParent);
    dialog.m_bUseRange = ranged.IsUserRange() ? platform::TRUE : platform::FALSE;
    dialog.m_fMin = ranged.GetUserMin();
    dialog.m_fMax = ranged.GetUserMax();
    if (dialog.DoModal() != platform::IDOK)
        return false;
    ranged.SetUserRange(dialog.m_bUseRange != platform::FALSE, dialog.m_fMin, dialog.m_fMax);
    return true;
}

} // namespace common
