// The Vertical Range dialog of a channel or section: a minimum and a maximum that replace the
// automatic vertical range of its plot while "Plot data within values" is ticked. The calling
// view fills the members, runs the dialog and on OK copies them back.
#pragma once

#include "common/Resource.h"

#include "platform/ui/CDialog.h"

class QCheckBox;
class QLabel;

namespace common {

using platform::BOOL;

class CVerticalRangeDlg : public platform::CDialog
{
public:
    explicit CVerticalRangeDlg(QWidget *pParent = nullptr);

    // Fills the fields from the members (bSave false), or takes them back, refusing a field
    // that does not hold a number a float can hold (the framework's message; false).
    bool DoDataExchange(bool bSave);
    BOOL OnInitDialog() override;
    void ShowRangeFields();
    void OnUseRange();
    void OnOK() override;

    QLabel *m_wndMinLabel;
    QLabel *m_wndMaxLabel;
    float m_fMax = 0;
    float m_fMin = 0;
    BOOL m_bUseRange = platform::FALSE;

private:
    QCheckBox *m_pUseRange;
};

} // namespace common
