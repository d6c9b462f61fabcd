// What the plot views of the C3D and DST/GCD windows share: the commands of the plots (zoom in
// and out, vertically and horizontally, and Set Vertical Range, from the menu and the strip's
// context menu), Copy, and the framework's printing. Horizontal zooming is always offered; the
// view says when vertical zooming is possible and whether it shows plots that Set Vertical Range
// and Copy act on.
#pragma once

#include "platform/ui/CFormView.h"

namespace platform {
class CCmdUI;
}

namespace kinora {

class CKinoraPlotView : public platform::CFormView
{
public:
    // Vertical zoom by one step in (or out); nothing where it cannot go on.
    virtual void ZoomVertically(bool in) = 0;
    virtual bool CanZoomVertically(bool in) const = 0;
    // Horizontal zoom in (or out) of the visible window.
    virtual void ZoomHorizontally(bool in) = 0;
    // The Vertical Range dialog for what the plots show.
    virtual void OnSetVerticalRange() = 0;
    // The plots onto the clipboard as a picture.
    virtual void OnEditCopy() = 0;
    // Set Vertical Range and Copy have plots to act on.
    virtual bool HasPlots() const { return true; }

protected:
    explicit CKinoraPlotView(platform::UINT nIDTemplate);

private:
    void OnZoomInVert() { ZoomVertically(true); }
    void OnZoomOutVert() { ZoomVertically(false); }
    void OnZoomInHorz() { ZoomHorizontally(true); }
    void OnZoomOutHorz() { ZoomHorizontally(false); }
    void OnUpdateZoomInVert(platform::CCmdUI *pCmdUI);
    void OnUpdateZoomOutVert(platform::CCmdUI *pCmdUI);
    void OnUpdatePlotCommand(platform::CCmdUI *pCmdUI);
};

} // namespace kinora
