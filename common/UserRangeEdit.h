// The Vertical Range dialog run over a plotted object that keeps its own range (a DST/GCD
// section of Kinora or of Stavlo): m_bUserRange, m_fUserMin and m_fUserMax fill the dialog and
// take its values back on OK.
#pragma once

#include "common/CVerticalRangeDlg.h"

namespace common {

// True when the user pressed OK and the range was taken back.
template <class Ranged> bool EditUserRange(QWidget *pParent, Ranged &ranged)
{
    CVerticalRangeDlg dialog(pParent);
    dialog.m_bUseRange = ranged.m_bUserRange ? platform::TRUE : platform::FALSE;
    dialog.m_fMin = ranged.m_fUserMin;
    dialog.m_fMax = ranged.m_fUserMax;
    if (dialog.DoModal() != platform::IDOK)
        return false;
    ranged.m_bUserRange = dialog.m_bUseRange != platform::FALSE;
    ranged.m_fUserMin = dialog.m_fMin;
    ranged.m_fUserMax = dialog.m_fMax;
    return true;
}

} // namespace common
