// Window placements as text and on widgets.
#include "platform/ui/WindowPlacement.h"

#include "platform/base/NumberText.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// The highest show command ReadWindowPlacement accepts; a show command read above it makes the
// whole read fail.
constexpr UINT kShowCommandLast = SW_FORCEMINIMIZE;

// One number as sscanf's %d or %u reads it before a comma: white space, a sign, digits.
bool ReadNumber(const QString &field, long long lowest, long long highest, long long &value)
{
    // Works on the UTF-8 bytes of the field, so a non-ASCII character anywhere in it cannot pass
    // as a digit.
    const std::string text = field.toStdString();
    std::size_t start = 0;
    // Only blanks and tabs are skipped before the number; any other leading character makes the
    // digit check below fail.
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    std::size_t digits = start;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
        ++digits;
    // A digit must follow the blanks and the optional sign, so an empty field, a lone "-" or "x1"
    // is refused before parseLong is called.
    if (digits >= text.size() || text[digits] < '0' || text[digits] > '9')
        return false;
    std::size_t consumed = 0;
    value = parseLong(text, &consumed);
    // The whole field must be consumed and lie in range: for the flags, with lowest 0, "-1" is
    // refused, and "12x" fails because two characters stay unread.
    return consumed == text.size() && value >= lowest && value <= highest;
}

} // namespace

bool ReadWindowPlacement(const QString &text, WINDOWPLACEMENT &placement)
{
    QStringList fields = text.split(',');
    // Fewer than ten comma-separated fields cannot hold ten numbers.
    if (fields.size() < 10)
        return false;
    // After the tenth number only what follows it is left over, as sscanf leaves it.
    QString last = fields.mid(9).join(',');
    // Keeps only the blanks, sign and digits that open the tenth field. For
    // "1,1,-1,-1,-1,-1,10,20,300,400 extra,x" the fields from the tenth on join to "400 extra,x",
    // and "400" is what remains.
    qsizetype end = 0;
    while (end < last.size() && (last[end] == ' ' || last[end] == '\t'))
        ++end;
    if (end < last.size() && (last[end] == '-' || last[end] == '+'))
        ++end;
    while (end < last.size() && last[end].isDigit())
        ++end;
    fields = fields.mid(0, 9);
    fields << last.left(end);

    long long numbers[10] = {};
    for (int i = 0; i < 10; ++i) {
        // The first two numbers, flags and show command, are read as unsigned (0 to UINT_MAX); the
        // eight coordinates are read as int.
        const bool isUnsigned = i < 2;
        if (!ReadNumber(fields[i], isUnsigned ? 0 : INT_MIN, isUnsigned ? UINT_MAX : INT_MAX,
                        numbers[i]))
            return false;
    }
    // The values are built in a local copy so that placement is written only after every check has
    // passed.
    WINDOWPLACEMENT read;
    read.flags = static_cast<UINT>(numbers[0]);
    read.showCmd = static_cast<UINT>(numbers[1]);
    read.ptMinPosition = QPoint(static_cast<int>(numbers[2]), static_cast<int>(numbers[3]));
    read.ptMaxPosition = QPoint(static_cast<int>(numbers[4]), static_cast<int>(numbers[5]));
    read.rcNormalPosition = {static_cast<int>(numbers[6]), static_cast<int>(numbers[7]),
                             static_cast<int>(numbers[8]), static_cast<int>(numbers[9])};
    const auto &rc = read.rcNormalPosition;
    // Refuses an empty or inverted rectangle, and one whose width or height does not fit in an
    // int: left -2000000000 with right 2000000000 gives a width of 4000000000, which is above
    // INT_MAX.
    if (read.showCmd > kShowCommandLast || rc.right <= rc.left || rc.bottom <= rc.top ||
        static_cast<long long>(rc.right) - rc.left > INT_MAX ||
        static_cast<long long>(rc.bottom) - rc.top > INT_MAX)
        return false;
    placement = read;
    return true;
}

QString WindowPlacementText(const WINDOWPLACEMENT &placement)
{
    const auto &rc = placement.rcNormalPosition;
    // Writes the ten numbers in the order ReadWindowPlacement reads them.
    return QString::fromStdString(
        format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d",
               {placement.flags, placement.showCmd, placement.ptMinPosition.x(),
                placement.ptMinPosition.y(), placement.ptMaxPosition.x(),
                placement.ptMaxPosition.y(), rc.left, rc.top, rc.right, rc.bottom}));
}

WINDOWPLACEMENT GetWindowPlacement(const QWidget *widget)
{
    // The defaults hold flags 0, SW_SHOWNORMAL and minimised and maximised positions of -1,-1; a
    // null widget gets exactly these.
    WINDOWPLACEMENT placement;
    if (!widget)
        return placement;
    // The minimised test comes first, so a widget that reports both minimised and maximised is
    // saved as minimised; SW_HIDE is set only when it is neither.
    if (widget->isMinimized())
        placement.showCmd = SW_SHOWMINIMIZED;
    else if (widget->isMaximized())
        placement.showCmd = SW_SHOWMAXIMIZED;
    else if (!widget->isVisible())
        placement.showCmd = SW_HIDE;
    // A widget that is not a window, or whose normal geometry is empty, falls back to its current
    // geometry.
    const QRect normal = widget->isWindow() && !widget->normalGeometry().isEmpty()
                             ? widget->normalGeometry()
                             : widget->geometry();
    // Right and bottom are exclusive: left 10 with width 300 gives right 310, one more than
    // QRect::right() would give.
    placement.rcNormalPosition = {normal.left(), normal.top(), normal.left() + normal.width(),
                                  normal.top() + normal.height()};
    return placement;
}

void SetWindowPlacement(QWidget *widget, const WINDOWPLACEMENT &placement)
{
    if (!widget)
        return;
    const auto &rc = placement.rcNormalPosition;
    // Width and height are at least 1, so a saved rectangle with right equal to left still gives a
    // 1-pixel-wide geometry.
    QRect normal(rc.left, rc.top, std::max(1, rc.right - rc.left), std::max(1, rc.bottom - rc.top));
    // A placement saved on a screen that is gone would leave the window out of reach.
    bool onScreen = false;
    for (QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(normal);
    // Moves the rectangle to the primary screen's top-left corner and shrinks it to that screen's
    // available size. With no primary screen the rectangle is left as read.
    if (!onScreen)
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            normal.setSize(normal.size().boundedTo(area.size()));
            normal.moveTopLeft(area.topLeft());
        }
    // The widget is brought back to its normal state before setGeometry, so the rectangle applies
    // to the normal state and not to a maximised or minimised one.
    if (widget->isMaximized() || widget->isMinimized())
        widget->showNormal();
    widget->setGeometry(normal);
    // All four minimise commands show the window minimised; any command not listed, such as a
    // normal or restore command, shows it normally.
    switch (static_cast<int>(placement.showCmd)) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    default:
        widget->show();
        break;
    }
}

} // namespace platform
