// The modeless progress window of the long operations: a status line, a bar, a percent label
// and Cancel. While shown it disables its owner (the dialog itself is a window of its own, so it
// stays usable), and setting the position or polling Cancel lets pending events run, so the
// program stays alive although the work runs on the one interface thread.
#pragma once

#include "common/Resource.h"

#include "platform/ui/CDialog.h"

#include <QPointer>
#include <QRect>

class QLabel;
class QProgressBar;
class QPushButton;

namespace common {

using platform::BOOL;
using platform::UINT;

class CProgressDlg : public platform::CDialog
{
public:
    // The program's dialog template: its number, size in dialog units and default caption.
    struct Template
    {
        UINT nID;
        int cx;
        int cy;
        UINT nDefaultCaptionID;
    };

    // nCaptionID 0 takes the template's default caption string.
    explicit CProgressDlg(UINT nCaptionID, const Template &dialogTemplate);
    ~CProgressDlg() override;

    // Shows the dialog owned by the parent's window (none: the main window), disabling that
    // owner when it is enabled. A Cancel left over from an earlier operation is forgotten.
    BOOL Create(QWidget *pParent = nullptr);
    using CDialog::Create;
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;

    // Sets the dialog up for one operation: the bar's range lower..upper with its step, or, when
    // either end is negative, no bar and no percent (a range of 0..100 by 10 kept behind them);
    // the status text; Cancel shown or hidden.
    void Prepare(int lower, int upper, int step, bool showCancel, const QString &text);
    void SetStatus(const QString &text);
    int SetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();
    void DispatchPendingMessages();
    // True once per press of Cancel (or Escape, or the close box) since the last poll.
    BOOL IsCancelled();
    void ShowPercent(int nPos);
    void EnableOwner();

    QProgressBar &GetProgressCtrl() const { return *m_progress; }
    QPushButton &GetCancelButton() const { return *m_pCancel; }
    QLabel &GetPercentLabel() const { return *m_pPercent; }
    QWidget *GetOwner() const { return m_pOwner; }

    // Enter does nothing; Cancel only sets the flag, and only while the Cancel button is shown
    // and enabled (an operation that hides Cancel cannot be cancelled by Escape either).
    void OnOK() override {}
    void OnCancel() override;

    QProgressBar *m_progress;
    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = platform::FALSE;
    BOOL m_bOwnerDisabled = platform::FALSE;

protected:
    // Where a template puts the status line, the bar, the percent label and Cancel, in dialog
    // units; a program with more on its dialog places these around it.
    struct Layout
    {
        QRect status;
        QRect progress;
        QRect percent;
        QRect cancel;
    };
    CProgressDlg(UINT nCaptionID, const Template &dialogTemplate, const Layout &layout);
    QLabel &GetStatusLabel() const { return *m_pStatus; }

    // Stepping past the end starts the bar over (false: it stays at its end).
    bool m_bStepWraps = true;

private:
    static Layout StandardLayout(const Template &dialogTemplate);

    Template m_template;
    QPointer<QWidget> m_pOwner;
    QPushButton *m_pCancel;
    QLabel *m_pPercent;
    QLabel *m_pStatus;
};

// The percent a position shows: (pos - lower) * 100 / (upper - lower), toward zero, in 64 bits;
// 100 shows as 100, other values modulo 100 (a bar that passed its end starts again); an empty
// range shows 0.
int ProgressPercent(long long pos, long long lower, long long upper);

} // namespace common
