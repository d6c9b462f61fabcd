// A window's placement (its show state and its restored rectangle) as a profile keeps it: the
// ten numbers "flags,show command,minimised x,y,maximised x,y,left,top,right,bottom".
#pragma once

#include "platform/ui/AfxIds.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace platform {

struct WINDOWPLACEMENT
{
    struct Rect
    {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    };
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    QPoint ptMinPosition{-1, -1};
    QPoint ptMaxPosition{-1, -1};
    Rect rcNormalPosition;
};

// Reads the ten numbers, separated by commas (white space before a number is allowed); false,
// with placement unchanged, unless all ten are there and make sense: unsigned flags, a known show
// command (0 to 11) and a normal rectangle that is not empty. Text after the tenth number is
// ignored.
bool ReadWindowPlacement(const QString &text, WINDOWPLACEMENT &placement);
QString WindowPlacementText(const WINDOWPLACEMENT &placement);

// The placement of a top-level widget: its show state and its restored rectangle.
WINDOWPLACEMENT GetWindowPlacement(const QWidget *widget);
// Gives the widget the restored rectangle (moved onto a screen when it lies on none) and shows
// it with the placement's show command.
void SetWindowPlacement(QWidget *widget, const WINDOWPLACEMENT &placement);

} // namespace platform
