// Strideko's conversion progress window: the spreadsheet and the GCD file in work, a status
// line, a bar with its percentage and Cancel. While shown it disables its owner, and stepping or
// polling Cancel lets pending events run, so the windows stay alive during the conversion.
#pragma once

#include "strideko/ConversionProgress.h"

#include "platform/ui/CDialog.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace strideko {

using platform::BOOL;
using platform::UINT;

// The percentage a position shows: (pos - lower) x 100 / (upper - lower) toward zero, 100 as it
// is, other values modulo 100; an empty range shows 0.
int ConversionPercent(int pos, int lower, int upper);

class CProgressDlg : public platform::CDialog
{
public:
    explicit CProgressDlg(UINT nCaptionID = 0);
    ~CProgressDlg() override;

    // Shows the dialog owned by the parent's window (none: the main window), disabling that
    // owner when it is enabled.
    BOOL Create(QWidget *pParent = nullptr);
    using CDialog::Create;
    BOOL OnInitDialog() override;
    // Gives the owner its input back first.
    BOOL DestroyWindow() override;
    void SetRange(int lower, int upper);
    void SetStep(int step);
    int StepIt();
    BOOL IsCancelled();
    void SetStatus(std::string_view text);
    void SetSourceText(std::string_view text);
    void SetTargetText(std::string_view text);
    void DispatchPendingMessages();
    void ShowPercent(int pos);
    void EnableOwner();

    // Enter and Escape reach Cancel (the default button); the close box too. Cancel only sets
    // the flag: the dialog stays until the conversion ends.
    void OnOK() override { OnCancel(); }
    void OnCancel() override { m_bCancel = platform::TRUE; }

    QProgressBar &GetProgressCtrl() const { return *m_progress; }
    QPushButton &GetCancelButton() const { return *m_pCancel; }
    QLabel &GetPercentLabel() const { return *m_pPercent; }

    QProgressBar *m_progress;
    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = platform::FALSE;
    BOOL m_bOwnerDisabled = platform::FALSE;

    // The dialog as the conversion drives it.
    ConversionProgress &GetConversionProgress() { return m_progressPort; }

private:
    class Port final : public ConversionProgress
    {
    public:
        explicit Port(CProgressDlg &dlg) : m_dlg(dlg) {}
        bool Create() override { return m_dlg.Create() != platform::FALSE; }
        void SetRange(int lower, int upper) override { m_dlg.SetRange(lower, upper); }
        void SetStep(int step) override { m_dlg.SetStep(step); }
        void SetSourceText(std::string_view text) override { m_dlg.SetSourceText(text); }
        void SetTargetText(std::string_view text) override { m_dlg.SetTargetText(text); }
        void SetStatus(std::string_view text) override { m_dlg.SetStatus(text); }
        int StepIt() override { return m_dlg.StepIt(); }
        bool IsCancelled() override { return m_dlg.IsCancelled() != platform::FALSE; }
        void DestroyWindow() override { m_dlg.DestroyWindow(); }

    private:
        CProgressDlg &m_dlg;
    };

    Port m_progressPort{*this};
    QPointer<QWidget> m_pOwner;
    QPushButton *m_pCancel;
    QLabel *m_pPercent;
    QLabel *m_pStatus;
    QLabel *m_pSource;
    QLabel *m_pTarget;
};

} // namespace strideko
