// A form view: a view holding a dialog's controls, placed in dialog units. Each control can keep
// a set share of the window's growth beyond the form's designed size for each of its edges
// (left, right, top, bottom in percent); the designed size is the lower-right corner of a
// reference control (usually a hidden static). While the window is smaller than the designed
// size in a direction, the controls keep their designed places in that direction and the view
// shows a scroll bar that brings every part of the form into sight.
#pragma once

#include "platform/ui/CView.h"
#include "platform/ui/DlgControls.h"

#include <QPointer>

#include <map>
#include <vector>

class QScrollBar;

namespace platform {

// Which scroll bars a form view shows and how much room is left for the form, for a view of
// the given size: a bar is shown where the room is smaller than the designed size, and the room
// is what the bars leave (so one bar can make the other needed). A form without a designed size
// never scrolls.
struct FormScrollState
{
    bool horizontal = false;
    bool vertical = false;
    QSize client; // the room for the form, without the bars
    int hMax = 0; // the farthest scroll positions, in pixels
    int vMax = 0;
    QSize growth; // the room beyond the designed size that the anchors share out
};
FormScrollState ComputeFormScroll(QSize view, QSize designed, int barExtent);

class CFormView : public CView, public CDlgControls
{
public:
    explicit CFormView(UINT nIDTemplate);
    UINT GetTemplateID() const { return m_nIDTemplate; }

    void SetReferenceControl(int id);
    void SetAnchors(int id, int left, int right, int top, int bottom);
    QSize GetDesignedSize() const { return m_designed; }
    // Shows the scroll bars the current size needs and places every control for the current
    // size and scroll position.
    void LayoutControls();

    // The scroll position (pixels of the form scrolled out at the left and top) and the bars.
    QPoint GetScrollPosition() const { return m_scroll; }
    void ScrollToPosition(QPoint position);
    QScrollBar *GetHorzScrollBar() const { return m_pHScroll; }
    QScrollBar *GetVertScrollBar() const { return m_pVScroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Also keeps the designed place of the control for the growth shares and scrolling.
    void PlaceControl(QWidget *control, int id, const QRect &dlu) override;

private:
    struct Anchor
    {
        QRect designed;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    // Moves the controls that keep their place by the change of the scroll position.
    void OnScrolled();

    UINT m_nIDTemplate;
    QSize m_designed;
    std::map<int, QRect> m_designedRects;
    std::map<int, Anchor> m_anchors;
    std::vector<QPointer<QWidget>> m_controls;
    QScrollBar *m_pHScroll;
    QScrollBar *m_pVScroll;
    QPoint m_scroll;
    bool m_bLayingOut = false;
};

} // namespace platform
