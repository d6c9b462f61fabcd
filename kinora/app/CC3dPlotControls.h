// The four painted controls of the C3D plot view: the frame-range strip above the plots, the
// plot pane, the bottom axis and the left axis. They read the document directly; none paints
// anything before the view has given it its document.
#pragma once

#include "kinora/app/C3dPlotDrawing.h"

#include "common/CSampleRangeBar.h"
#include "platform/ui/CPaintedCtrl.h"

namespace platform {
class CSliderCtrl;
}

namespace kinora {

class CC3dDoc;
class CC3dDataView;

// What the controls show of their document.
PlotState PlotStateOf(const CC3dDoc &doc);

// The strip's context menu is the range bars' (menu 106 with the program's resources: the zoom
// commands and Set Vertical Range).
class CFrameRangeBar : public common::CRangeBarCtrl
{
public:
    explicit CFrameRangeBar(QWidget *parent = nullptr) : CRangeBarCtrl(parent) {}
    void SetRange(int lower, int upper) { m_model.SetRange(lower, upper); }

    CC3dDoc *m_pDoc = nullptr;
    CC3dDataView *m_pView = nullptr;

protected:
    void OnPaint(platform::CDC &dc) override;
    void OnLButtonDown(platform::UINT nFlags, QPoint point) override;
    void OnMouseMove(platform::UINT nFlags, QPoint point) override;
    void OnLButtonUp(platform::UINT nFlags, QPoint point) override;

private:
    void EndDrag();
};

class CC3dPlotPane : public platform::CPaintedCtrl
{
public:
    explicit CC3dPlotPane(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}
    CC3dDoc *m_pDoc = nullptr;
    platform::CSliderCtrl *m_pScroll = nullptr;
    // The plots' layout for the pane's height (and the trackbar shown, hidden, re-ranged).
    void LayoutPlots();

protected:
    void OnLayout() override { LayoutPlots(); }
    void OnPaint(platform::CDC &dc) override;
};

class CC3dXAxis : public platform::CPaintedCtrl
{
public:
    explicit CC3dXAxis(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}
    CC3dDoc *m_pDoc = nullptr;

protected:
    void OnPaint(platform::CDC &dc) override;
};

class CC3dYAxis : public platform::CPaintedCtrl
{
public:
    explicit CC3dYAxis(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}
    platform::CSliderCtrl *m_pScroll = nullptr;
    CC3dDoc *m_pDoc = nullptr;
    // The pane the plots are on, for its height.
    QWidget *m_pPane = nullptr;

protected:
    void OnPaint(platform::CDC &dc) override;
};

} // namespace kinora
