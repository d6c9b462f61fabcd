// The thin strip above the DST plots: the whole sample range of the shown section, and over it
// the window of samples the plots show. Dragging the window pans the plots; the context menu
// offers the zoom commands (menu 106). The scale, the hit test and the drag steps are those of
// CRangeBarModel, which the C3D plots' frame strip shares.
#pragma once

#include "common/CRangeBarModel.h"
#include "common/ISampleRangeDoc.h"

#include "platform/ui/CPaintedCtrl.h"
#include "platform/ui/Resources.h"

namespace common {

constexpr int IDC_SAMPLE_RANGE_BAR = 1030;
// The strip's context menu: Zoom In/Out Vertically, Zoom In/Out Horizontally, Set Vertical
// Range.
constexpr platform::UINT IDR_RANGE_BAR_MENU = 106;
// That menu, under the command numbers of the viewer and the editor alike (32778-32782), which
// their plot views handle; each program registers it under IDR_RANGE_BAR_MENU.
platform::MenuDef RangeBarMenu();

// Where a context menu opens: at the mouse, or, when the keyboard asked ((-1, -1)), 5 pixels
// right of and below the client's top-left corner, whose screen position is given.
QPoint RangeBarMenuPoint(const QPoint &screenPoint, const QPoint &clientTopLeftOnScreen);

// What the range strips over the plots share (this bar and the C3D plots' frame strip): the
// model of the range and its drag, the cursor to put back after a drag, and the context menu.
class CRangeBarCtrl : public platform::CPaintedCtrl
{
public:
    const CRangeBarModel &GetModel() const { return m_model; }

protected:
    explicit CRangeBarCtrl(QWidget *parent) : CPaintedCtrl(parent) {}
    // Menu 106 at RangeBarMenuPoint.
    void OnContextMenu(QPoint screenPoint) override;

    CRangeBarModel m_model;
    QCursor m_hOldCursor;
};

class CSampleRangeBar : public CRangeBarCtrl
{
public:
    explicit CSampleRangeBar(QWidget *parent = nullptr);

    // The whole range; the view passes 0 and the last sample.
    void SetRange(int nLower, int nUpper);

    // Set by the view after creating the bar.
    ISampleRangeDoc *m_pDoc = nullptr;
    ISampleRangeView *m_pView = nullptr;

protected:
    void OnPaint(platform::CDC &dc) override;
    void OnLButtonDown(platform::UINT nFlags, QPoint point) override;
    void OnMouseMove(platform::UINT nFlags, QPoint point) override;
    void OnLButtonUp(platform::UINT nFlags, QPoint point) override;

private:
    // The section's sample count, or -1 without a document or a selected section.
    int SampleCount() const;
    void EndDrag();
};

} // namespace common
