// System colours from the application palette, and Qt fonts from font descriptions.
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QPalette>

#include <cstdlib>

namespace platform {

COLORREF GetSysColor(int index)
{
    // Linux has no caption or scroll-bar colours; the nearest palette roles stand for them.
    const QPalette palette = QApplication::palette();
    QPalette::ColorRole role = QPalette::Window;
    switch (index) {
    case COLOR_SCROLLBAR:
        role = QPalette::Mid;
        break;
    case COLOR_ACTIVECAPTION:
        role = QPalette::Highlight;
        break;
    case COLOR_INACTIVECAPTION:
        role = QPalette::Midlight;
        break;
    case COLOR_WINDOW:
        role = QPalette::Base;
        break;
    case COLOR_WINDOWTEXT:
        role = QPalette::WindowText;
        break;
    case COLOR_CAPTIONTEXT:
        role = QPalette::HighlightedText;
        break;
    case COLOR_HIGHLIGHT:
        role = QPalette::Highlight;
        break;
    case COLOR_BTNFACE:
        role = QPalette::Button;
        break;
    case COLOR_BTNSHADOW:
        role = QPalette::Dark;
        break;
    case COLOR_GRAYTEXT:
        return RefFromColor(palette.color(QPalette::Disabled, QPalette::WindowText));
    case COLOR_BTNTEXT:
        role = QPalette::ButtonText;
        break;
    default:
        break;
    }
    return RefFromColor(palette.color(QPalette::Active, role));
}

QFont FontFromLogFont(const LOGFONT &lf)
{
    QFont font(QString::fromStdString(lf.lfFaceName));
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        font.setStyleHint(QFont::Serif);
    else if ((lf.lfPitchAndFamily & 0xF0) == FF_SWISS)
        font.setStyleHint(QFont::SansSerif);
    int pixels = std::abs(lf.lfHeight);
    if (lf.lfHeight > 0)
        pixels = (pixels * 7 + 4) / 8;
    font.setPixelSize(pixels > 0 ? pixels : 12);
    if (lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(
            lf.lfWeight < 100 ? 100 : (lf.lfWeight > 900 ? 900 : lf.lfWeight)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfQuality == ANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::PreferAntialias);
    else if (lf.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace platform
