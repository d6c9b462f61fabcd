// System colours from the application palette, and Qt fonts from font descriptions.
#include "platform/ui/Gdi.h"

#include "platform/ui/ValueTable.h"

#include <QApplication>
#include <QPalette>

#include <cstdlib>
#include <utility>

namespace platform {

COLORREF GetSysColor(int index)
{
    // Linux has no caption or scroll-bar colours; the nearest palette roles stand for them.
    const QPalette palette = QApplication::palette();
    // Grey text is the window text colour of the Disabled group, so it is read before the table of
    // Active-group roles.
    if (index == COLOR_GRAYTEXT)
        return RefFromColor(palette.color(QPalette::Disabled, QPalette::WindowText));
    static const std::pair<int, QPalette::ColorRole> roles[] = {
        {COLOR_SCROLLBAR, QPalette::Mid},
        {COLOR_ACTIVECAPTION, QPalette::Highlight},
        {COLOR_INACTIVECAPTION, QPalette::Midlight},
        {COLOR_WINDOW, QPalette::Base},
        {COLOR_WINDOWTEXT, QPalette::WindowText},
        {COLOR_CAPTIONTEXT, QPalette::HighlightedText},
        {COLOR_HIGHLIGHT, QPalette::Highlight},
        {COLOR_BTNFACE, QPalette::Button},
        {COLOR_BTNSHADOW, QPalette::Dark},
        {COLOR_BTNTEXT, QPalette::ButtonText},
    };
    // The role found for the index is read from the Active group of the palette.
    const QPalette::ColorRole role = Translate(roles, index, QPalette::Window);
    return RefFromColor(palette.color(QPalette::Active, role));
}

QFont FontFromLogFont(const LOGFONT &lf)
{
    QFont font(QString::fromStdString(lf.lfFaceName));
    // The family sits in the high four bits of lfPitchAndFamily: 16 asks for a serif face, 32 for
    // a sans-serif one, and any other family leaves Qt's default style hint.
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        font.setStyleHint(QFont::Serif);
    else if ((lf.lfPitchAndFamily & 0xF0) == FF_SWISS)
        font.setStyleHint(QFont::SansSerif);
    // A height of -16 gives 16 pixels; a height of 16 gives (16*7+4)/8 = 14 pixels; a height of 0
    // gives 0, which becomes 12.
    int pixels = std::abs(lf.lfHeight);
    if (lf.lfHeight > 0)
        pixels = (pixels * 7 + 4) / 8;
    font.setPixelSize(pixels > 0 ? pixels : 12);
    // A weight of 0 keeps Qt's default weight; any other is clamped to 100..900 (50 becomes 100,
    // 1000 becomes 900), the range of QFont::Weight.
    if (lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(
            lf.lfWeight < 100 ? 100 : (lf.lfWeight > 900 ? 900 : lf.lfWeight)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // Any other quality, such as DEFAULT_QUALITY, leaves the style strategy as Qt sets it.
    if (lf.lfQuality == ANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::PreferAntialias);
    else if (lf.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace platform
