// A C3D window: the tree on the left, the right pane (table, panel or plots) beside it.
#pragma once

#include "platform/ui/CSplitChildFrame.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QMdiSubWindow;

namespace kinora {

using platform::BOOL;

// Where a new C3D window opens: wide and tall enough for the content (the tree and the plot
// form) with the window's own decoration, but never beyond the main window's client area, and
// moved back into that area when the place it was given would cut it off.
QRect C3dWindowOpeningRect(QSize content, QSize decoration, QPoint placed, QSize area);

class CC3dChildFrame : public platform::CSplitChildFrame
{
public:
    // The tree pane's width when the window opens.
    static constexpr int kTreeWidth = kLeftWidth;
    CC3dChildFrame();
    // The first activation opens the window at the size its plots need.
    void ActivateFrame(int nCmdShow = -1) override;

private:
    // Sizes the window to its content within the MDI area; place, when given, lets the MDI
    // area place it between the sizing and the final fit.
    void FitIntoArea(QMdiSubWindow &sub, const std::function<void()> &place = {});
};

} // namespace kinora
