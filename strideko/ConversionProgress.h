// What the conversion asks of its progress dialog: a range and a step, the spreadsheet and GCD
// file names and a status line, stepping, and the Cancel poll. The program's dialog implements
// it; a run without a window uses NoConversionProgress.
#pragma once

#include <string_view>

namespace strideko {

class ConversionProgress
{
public:
    virtual ~ConversionProgress() = default;
    // Shows the dialog (caption "Progress"); false when it cannot be shown.
    virtual bool Create() = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetStep(int step) = 0;
    virtual void SetSourceText(std::string_view text) = 0;
    virtual void SetTargetText(std::string_view text) = 0;
    virtual void SetStatus(std::string_view text) = 0;
    // Advances by one step; returns the position before it.
    virtual int StepIt() = 0;
    // True when Cancel was pressed since the last poll; the poll clears it.
    virtual bool IsCancelled() = 0;
    // Closes the dialog (and gives the owner window back its input).
    virtual void DestroyWindow() = 0;
};

class NoConversionProgress final : public ConversionProgress
{
public:
    bool Create() override { return true; }
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void SetSourceText(std::string_view) override {}
    void SetTargetText(std::string_view) override {}
    void SetStatus(std::string_view) override {}
    int StepIt() override { return m_nPos++; }
    bool IsCancelled() override { return false; }
    void DestroyWindow() override {}

private:
    int m_nPos = 0;
};

} // namespace strideko
