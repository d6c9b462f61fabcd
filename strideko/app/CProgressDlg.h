// Strideko's conversion progress window: the system's progress window with the spreadsheet and
// the GCD file in work above its status line. The conversion sets its range and steps it rather
// than setting positions; Enter and Escape both ask to cancel, and the bar stops at its end.
#pragma once

#include "strideko/ConversionProgress.h"

#include "common/CProgressDlg.h"

#include <string_view>

namespace strideko {

using platform::BOOL;
using platform::UINT;

class CProgressDlg : public common::CProgressDlg
{
public:
    explicit CProgressDlg(UINT nCaptionID = 0);

    // The range as the conversion gives it, without the 16-bit limit of the shared dialog.
    BOOL OnInitDialog() override;
    void SetRange(int lower, int upper);
    void SetStatus(std::string_view text);
    void SetSourceText(std::string_view text);
    void SetTargetText(std::string_view text);

    // Enter and Escape reach Cancel (the default button); the close box too. Cancel only sets
    // the flag, whatever the button shows: the dialog stays until the conversion ends.
    void OnOK() override { OnCancel(); }
    void OnCancel() override { m_bCancel = platform::TRUE; }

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
    QLabel *m_pSource;
    QLabel *m_pTarget;
};

} // namespace strideko
