// The painted parts of the DST plot view: the plot pane with every shown column's curves, the
// value axis on its left and the sample axis below. They draw what the document and its
// selected section hold, in the application's display colours.
#pragma once

#include "platform/ui/CPaintedCtrl.h"

namespace platform {
class CSliderCtrl;
}

namespace kinora {

class CDstDoc;
class CDstValueAxis;

class CDstPlotPane : public platform::CPaintedCtrl
{
public:
    explicit CDstPlotPane(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}

    // The plot height, the height all plots need and the slider's range, for the pane's
    // height and the device's resolution.
    void UpdateLayout(platform::CDC &dc);
    // The dotted grid of one plot.
    void DrawGrid(platform::CDC &dc, int top, int bottom, int left, int right);

    CDstDoc *m_pDoc = nullptr;
    platform::CSliderCtrl *m_pSlider = nullptr;
    // Repainted after the pane, so that it shows the values of the pane's last paint.
    CDstValueAxis *m_pValueAxis = nullptr;

protected:
    void OnLayout() override;
    void OnPaint(platform::CDC &dc) override;

private:
    void LayoutFor(int pixelsPerInch);
};

class CDstValueAxis : public platform::CPaintedCtrl
{
public:
    explicit CDstValueAxis(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}

    platform::CSliderCtrl *m_pSlider = nullptr;
    CDstDoc *m_pDoc = nullptr;

protected:
    void OnPaint(platform::CDC &dc) override;
};

class CDstSampleAxis : public platform::CPaintedCtrl
{
public:
    explicit CDstSampleAxis(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}

    CDstDoc *m_pDoc = nullptr;

protected:
    void OnPaint(platform::CDC &dc) override;
};

} // namespace kinora
