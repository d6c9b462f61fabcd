// Font descriptions for a point size.
#include "common/MakeLogFont.h"

#include "platform/ui/CDC.h"

namespace common {

// This rounds a * b / c to the nearest integer, halves away from zero, with the product taken in
// 64 bits. For example, MulDiv(11, -96, 72): (1056 + 36) / 72 = 15, negated to -15. A c of 0 gives
// -1.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long product = static_cast<long long>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const long long num = product < 0 ? -product : product;
    const long long den = c < 0 ? -static_cast<long long>(c) : c;
    const long long q = (num + den / 2) / den;
    return static_cast<int>(negative ? -q : q);
}

void MakeLogFont(int logPixelsY, platform::LOGFONT *pLogFont, const QString &faceName,
                 int pointSize, bool bold, bool italic)
{
    platform::LOGFONT lf;
    // The height is negative, which in a LOGFONT gives the character height. It is computed from
    // one point less than asked: 12 points at 96 dpi gives -15.
    lf.lfHeight = MulDiv(pointSize - 1, -logPixelsY, 72);
    lf.lfWeight = bold ? platform::FW_BOLD : platform::FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfPitchAndFamily = platform::DEFAULT_PITCH | platform::FF_ROMAN;
    lf.lfFaceName = faceName.toStdString();
    *pLogFont = lf;
}

void MakeLogFont(platform::CDC *pDC, platform::LOGFONT *pLogFont, const QString &faceName,
                 int pointSize, bool bold, bool italic)
{
    // Without a DC, 96 pixels per inch is assumed.
    MakeLogFont(pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSY) : 96, pLogFont, faceName, pointSize,
                bold, italic);
}

} // namespace common
