// The range strip above the plots as pure logic: the whole record (samples or frames lower to
// upper) spread over the bar's width, the visible window first..last over it, and the drag that
// pans that window. The DST plots' sample bar and the C3D plots' frame strip both keep their
// state here; their widgets only paint what it says and forward the mouse.
#pragma once

#include <optional>

namespace common {

class CRangeBarModel
{
public:
    // The pixel edges of the visible window and the fewest samples a window may span.
    struct Layout
    {
        int left;
        int right;
        int minSpan;
    };

    // Where a step of a drag leaves the visible window.
    struct Step
    {
        enum Kind {
            Ignored, // no drag under way
            Ended,   // the mouse left the bar sideways: the drag is over
            Moved,   // first..last is the new visible window
        } kind;
        int first = 0;
        int last = 0;
    };

    // The whole record, the view passes 0 and its last sample (or frame).
    void SetRange(int lower, int upper);

    // Pixels per sample on a bar of the width: width / (upper - lower). None while the range is
    // empty (0 to 0, or both ends equal) or the bar has no width: then nothing is painted and
    // nothing can be dragged.
    std::optional<double> Scale(int width) const;

    // The window first..last on a bar of the width: sample k lies at trunc(k x s). The minimum
    // span is the whole part of 1 / s when that is more than 1, else 1, so that zooming never
    // shows fewer samples than one per pixel. Every paint calls it, so the remembered edges
    // (m_fLeft, m_fRight) are always those on the screen.
    std::optional<Layout> LayoutWindow(int width, int first, int last);

    // A left press at (x, y) on a bar of width x height showing first..last of count samples.
    // Starts a drag when the window does not already show the whole record (0 .. count - 1)
    // and the point lies inside the window's rectangle; true when it did.
    bool Press(int x, int y, int width, int height, int first, int last, int count);

    // The mouse moved to x while dragging the window first..last of count samples. Leaving the
    // bar sideways ends the drag. Otherwise the window keeps its width in pixels and the grab
    // point stays under the mouse, stopped at either end of the bar; a last sample that comes
    // within one of the end becomes the record's last (count - 1).
    Step MoveTo(int x, int width, int first, int last, int count);

    // Ends a drag; true when one was under way.
    bool Release();

    bool IsDragging() const { return m_bDrag; }
    float GetGrab() const { return m_fGrab; }
    float GetLeft() const { return m_fLeft; }
    float GetRight() const { return m_fRight; }

private:
    bool m_bDrag = false;
    int m_nUpper = 0;
    int m_nLower = 0;
    float m_fLeft = 0;
    float m_fRight = 0;
    // Where in the window the drag took hold, as a fraction of its width (0 left, 1 right).
    float m_fGrab = 0;
};

} // namespace common
