// The viewer's plot views.
#include "kinora/app/CKinoraPlotView.h"

#include "kinora/app/PlotPrinting.h"
#include "kinora/app/Resource.h"

#include "common/ViewCommands.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CSplitChildFrame.h"

namespace kinora {

using namespace platform;

CKinoraPlotView::CKinoraPlotView(UINT nIDTemplate) : CFormView(nIDTemplate)
{
    using View = CKinoraPlotView;
    // Each row pairs a command id with its handler and, optionally, an update handler. Horizontal
    // zoom has no update handler, so nothing here ever disables it.
    static constexpr common::ViewCommand<View> kCommands[] = {
        {ID_ZOOM_IN_VERT, &View::OnZoomInVert, &View::OnUpdateZoomInVert},
        {ID_ZOOM_OUT_VERT, &View::OnZoomOutVert, &View::OnUpdateZoomOutVert},
        {ID_ZOOM_IN_HORZ, &View::OnZoomInHorz},
        {ID_ZOOM_OUT_HORZ, &View::OnZoomOutHorz},
        {ID_SET_VERTICAL_RANGE, &View::OnSetVerticalRange, &View::OnUpdatePlotCommand},
        {ID_EDIT_COPY, &View::OnEditCopy, &View::OnUpdatePlotCommand},
    };
    for (const auto &command : kCommands) {
        OnCommand(command.id, command.run);
        if (command.update)
            OnUpdateCommandUI(command.id, command.update);
    }
    EnableStandardPrinting();
}

void CKinoraPlotView::OnUpdateZoomInVert(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(CanZoomVertically(true) ? TRUE : FALSE);
}

void CKinoraPlotView::OnUpdateZoomOutVert(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(CanZoomVertically(false) ? TRUE : FALSE);
}

void CKinoraPlotView::OnUpdatePlotCommand(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(HasPlots() ? TRUE : FALSE);
}

// True only when the view's frame is a split child frame and the rightmost column of the
// splitter's row 0 holds a plot view. Any other frame, or a splitter with no columns, gives false.
bool WindowShowsPlotView(const CView &view)
{
    const auto *frame = dynamic_cast<const CSplitChildFrame *>(view.GetParentFrame());
    if (!frame)
        return false;
    const int cols = frame->m_wndSplitter.GetColumnCount();
    return cols > 0 &&
           dynamic_cast<const CKinoraPlotView *>(frame->m_wndSplitter.GetPane(0, cols - 1));
}

} // namespace kinora
