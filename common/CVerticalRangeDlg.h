// The Vertical Range dialogs, and the one of a channel or section: a minimum and a maximum that
// replace the automatic vertical range of its plot while "Plot data within values" is ticked.
// The calling view fills the members, runs the dialog and on OK copies them back.
#pragma once

#include "common/Resource.h"

#include "platform/ui/CDialog.h"

class QLabel;

namespace common {

using platform::BOOL;

// What every Vertical Range dialog has: its title, and the "Plot data within values" box at
// the top, kept in m_bUseRange, which shows the dialog's range fields only while it is ticked.
class CVerticalRangeBase : public platform::CDialog
{
public:
    // Shows the range fields while the box is ticked, hides them otherwise.
    void OnUseRange();

    BOOL m_bUseRange = platform::FALSE;

protected:
    // The dialog of the main window when pParent is none; the box boxWidth dialog units wide.
    CVerticalRangeBase(UINT nIDTemplate, int cx, int cy, int useRangeId, int boxWidth,
                       QWidget *pParent);
    // Ticks the box from m_bUseRange (bSave false), or takes its state back.
    void ExchangeUseRange(bool bSave);
    virtual void ShowRange(bool show) = 0;

private:
    int m_nUseRangeId;
};

class CVerticalRangeDlg : public CVerticalRangeBase
{
public:
    explicit CVerticalRangeDlg(QWidget *pParent = nullptr);

    // Fills the fields from the members (bSave false), or takes them back, refusing a field
    // that does not hold a number a float can hold (the framework's message; false).
    bool DoDataExchange(bool bSave);
    BOOL OnInitDialog() override;
    void OnOK() override;

    QLabel *m_wndMinLabel;
    QLabel *m_wndMaxLabel;
    float m_fMax = 0;
    float m_fMin = 0;

protected:
    void ShowRange(bool show) override;
};

} // namespace common
