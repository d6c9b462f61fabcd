// A form view: a view holding a dialog's controls, placed in dialog units. Each control can keep
// a set share of the window's growth beyond the form's designed size for each of its edges
// (left, right, top, bottom in percent); the designed size is the lower-right corner of a
// reference control (usually a hidden static). While the window is smaller than the designed
// size the controls keep their designed places.
#pragma once

#include "platform/ui/CView.h"
#include "platform/ui/DlgControls.h"

#include <map>

namespace platform {

class CFormView : public CView, public CDlgControls
{
public:
    explicit CFormView(UINT nIDTemplate);
    UINT GetTemplateID() const { return m_nIDTemplate; }

    void SetReferenceControl(int id);
    void SetAnchors(int id, int left, int right, int top, int bottom);
    QSize GetDesignedSize() const { return m_designed; }
    // Places every anchored control for the current size.
    void LayoutControls();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Also keeps the designed place of the control for the growth shares.
    void PlaceControl(QWidget *control, int id, const QRect &dlu) override;

private:
    struct Anchor
    {
        QRect designed;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    UINT m_nIDTemplate;
    QSize m_designed;
    std::map<int, QRect> m_designedRects;
    std::map<int, Anchor> m_anchors;
};

} // namespace platform
