// The Options sheet of the application's Options command: the display colours, the DST/GCD
// viewing options and the C3D viewing options. The pages edit the application's values and, on
// OK or Apply, store them there and push them into the open windows of their kind.
#pragma once

#include "kinora/app/CKinoraApp.h"

#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"

#include <array>

namespace platform {
class CComboBox;
class CListBox;
class CSwatchButton;
} // namespace platform

namespace kinora {

constexpr platform::UINT IDD_PROP_COLORS = 104;
constexpr platform::UINT IDD_PROP_DST = 105;
constexpr platform::UINT IDD_PROP_C3D = 112;

class CPropColors : public platform::CPropertyPage
{
public:
    CPropColors();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnSelChange();
    void OnColorButton();
    void OnWindowsColors();

    platform::CSwatchButton *m_btnColor;
    platform::CListBox *m_listElements;
    QImage m_bmpSwatch;
    std::array<COLORREF, kColorSlots> m_colors{};
};

class CPropDst : public platform::CPropertyPage
{
public:
    CPropDst();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    BOOL m_bPlots = platform::FALSE;
    float m_fPlotSize = 0.0f;
    BOOL m_bSmooth = platform::FALSE;
};

class CPropC3d : public platform::CPropertyPage
{
public:
    CPropC3d();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnChooserChange();
    void OnColorButton();

    platform::CComboBox *m_cmbEventColor;
    platform::CSwatchButton *m_btnColor;
    float m_fPlotSize = 0.0f;
    BOOL m_bScale = platform::FALSE;
    BOOL m_bPlots = platform::FALSE;
    BOOL m_bSmooth = platform::FALSE;
    BOOL m_bShowEvents = platform::FALSE;
    QImage m_bmpSwatch;
    std::array<COLORREF, kEventColors> m_eventColors{};
};

class COptions : public platform::CPropertySheet
{
public:
    COptions();

    CPropColors m_pageColors;
    CPropDst m_pageDst;
    CPropC3d m_pageC3d;
};

} // namespace kinora
