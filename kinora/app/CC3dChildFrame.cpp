// The frame of a C3D window.
#include "kinora/app/CC3dChildFrame.h"

#include "kinora/app/CC3dDataView.h"
#include "kinora/app/KinoraPanes.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kinora {

using namespace platform;

QRect C3dWindowOpeningRect(QSize content, QSize decoration, QPoint placed, QSize area)
{
    const int width = std::max(0, std::min(content.width() + decoration.width(), area.width()));
    const int height = std::max(0, std::min(content.height() + decoration.height(), area.height()));
    const int x = std::max(0, std::min(placed.x(), area.width() - width));
    const int y = std::max(0, std::min(placed.y(), area.height() - height));
    return QRect(x, y, width, height);
}

CC3dChildFrame::CC3dChildFrame()
    : CSplitChildFrame(PaneClass(C3dPane::Tree), PaneClass(C3dPane::Table), false)
{}

void CC3dChildFrame::ActivateFrame(int nCmdShow)
{
    // Left to itself the MDI area opens the window at the size its panes ask for, which cuts
    // off the right part of the plots and the frame axis.
    QMdiSubWindow *sub = GetSubWindow();
    const bool opening = m_bFirstActivation && sub && sub->mdiArea() && nCmdShow == -1;
    m_bFirstActivation = FALSE;
    if (!opening) {
        CMDIChildWnd::ActivateFrame(nCmdShow);
        return;
    }
    // A file named on the command line opens before the main window is shown, while the MDI
    // area has no size of its own yet: fitting into that would leave a window of a caption's
    // size. The window is then fitted once the main window is on screen.
    if (!sub->mdiArea()->isVisible()) {
        CMDIChildWnd::ActivateFrame(nCmdShow);
        QPointer<QMdiSubWindow> later(sub);
        QTimer::singleShot(0, this, [this, later] {
            if (later && later->mdiArea() && later->mdiArea()->isVisible() &&
                !later->isMaximized() && !later->isMinimized())
                FitIntoArea(*later);
        });
        return;
    }
    FitIntoArea(*sub, [&] { CMDIChildWnd::ActivateFrame(nCmdShow); });
}

void CC3dChildFrame::FitIntoArea(QMdiSubWindow &sub, const std::function<void()> &place)
{
    const QSize form = CC3dDataView::FormSize(m_wndSplitter.font());
    const QSize content(kTreeWidth + m_wndSplitter.handleWidth() + form.width(), form.height());
    // What the sub-window adds around this frame: its border and caption.
    sub.adjustSize();
    const QSize decoration = sub.size() - size();
    const QSize area = sub.mdiArea()->viewport()->size();
    // The size first, so that the MDI area still places the window as it places every other.
    sub.resize(C3dWindowOpeningRect(content, decoration, QPoint(), area).size());
    if (place)
        place();
    // Opened while the active window is maximised, the MDI area maximises this one too: it
    // keeps the whole area.
    if (sub.isMaximized())
        return;
    const QRect rect = C3dWindowOpeningRect(content, decoration, sub.pos(), area);
    if (rect != sub.geometry())
        sub.setGeometry(rect);
}

} // namespace kinora
