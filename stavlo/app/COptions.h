// The Options sheet: the Colors page (the six display colours) and the Graph page (plots on or
// off, the minimum plot height, the sample axis label). OK and Apply push the values into every
// open document's window.
#pragma once

#include "stavlo/app/CStavloApp.h"

#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"

#include <QImage>

namespace platform {
class CComboBox;
class CListBox;
class CSwatchButton;
} // namespace platform

namespace stavlo {

class CPropColors : public platform::CPropertyPage
{
public:
    CPropColors();
    platform::BOOL OnInitDialog() override;
    platform::BOOL OnApply() override;

    void OnSelChange();
    void OnColorButton();
    void OnWindowsColors();

    platform::CListBox *m_listElements;
    platform::CSwatchButton *m_btnColor;
    QImage m_bmpSwatch;
    std::array<COLORREF, kColorSlots> m_colors{};
};

class CPropGraph : public platform::CPropertyPage
{
public:
    CPropGraph();
    platform::BOOL OnInitDialog() override;
    platform::BOOL OnApply() override;

    platform::BOOL m_bPlots = platform::TRUE;
    float m_fPlotSize = 2.0f;
    int m_nXAxis = 1;
    platform::CComboBox *m_comboXAxis;
};

class COptions : public platform::CPropertySheet
{
public:
    COptions();

    CPropColors m_pageColors;
    CPropGraph m_pageGraph;
};

// The plot size message for a size outside 0.25 .. 5 inches, or empty.
QString CheckPlotSize(float size);

} // namespace stavlo
