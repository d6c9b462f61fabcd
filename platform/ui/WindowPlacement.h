// A window's placement (its show state and its restored rectangle) as a profile keeps it: the
// ten numbers "flags,show command,minimised x,y,maximised x,y,left,top,right,bottom".
#pragma once

#include "platform/ui/AfxIds.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace platform {

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_RESTORE = 9;
constexpr int SW_FORCEMINIMIZE = 11;

constexpr UINT WPF_SETMINPOSITION = 0x1;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x2;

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
