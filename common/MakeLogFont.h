// A font description for a point size on a device.
#pragma once

#include "platform/ui/Gdi.h"

#include <QString>

namespace platform {
class CDC;
}

namespace common {

// MulDiv: a * b / c rounded half away from zero, in 64 bits; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Height MulDiv(pointSize - 1, -LOGPIXELSY, 72) (one point smaller than asked; negative: a
// character height), weight 700 bold or 400, italic as asked, default pitch and roman family.
void MakeLogFont(platform::CDC *pDC, platform::LOGFONT *pLogFont, const QString &faceName,
                 int pointSize, bool bold, bool italic);
// The same for a device of the given vertical resolution (dots per inch).
void MakeLogFont(int logPixelsY, platform::LOGFONT *pLogFont, const QString &faceName,
                 int pointSize, bool bold, bool italic);

} // namespace common
