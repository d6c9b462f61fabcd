// Swatch buttons.
#include "platform/ui/CSwatchButton.h"

#include <QIcon>
#include <QPixmap>

namespace platform {

QImage MapWhiteTo(const QImage &bitmap, COLORREF color)
{
    // RGB32 sets every pixel's alpha byte to 0xFF, so masking with 0xFFFFFF compares only the
    // colour, whatever the source format was.
    QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb to = ColorFromRef(color).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = to;
    }
    return image;
}

CSwatchButton::CSwatchButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
}

void CSwatchButton::SetSwatch(const QImage &bitmap, COLORREF color)
{
    // Only the low 24 bits are kept, so the top byte of color reaches neither the swatch nor
    // GetSwatchColor.
    m_color = color & 0xFFFFFF;
    m_swatch = MapWhiteTo(bitmap, m_color);
    setIcon(QIcon(QPixmap::fromImage(m_swatch)));
    // The icon size is the bitmap's own size, so the swatch is not scaled.
    setIconSize(m_swatch.size());
}

} // namespace platform
