// A flat push button showing a colour swatch: a bitmap whose white pixels take the colour.
#pragma once

#include "platform/ui/Gdi.h"

#include <QImage>
#include <QPushButton>

namespace platform {

// The bitmap with every pure white pixel (RGB 255, 255, 255) replaced by color; other pixels
// keep their colour.
QImage MapWhiteTo(const QImage &bitmap, COLORREF color);

class CSwatchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CSwatchButton(QWidget *parent = nullptr);
    // Shows the bitmap with its white mapped to the colour.
    void SetSwatch(const QImage &bitmap, COLORREF color);
    COLORREF GetSwatchColor() const { return m_color; }
    QImage GetSwatch() const { return m_swatch; }

private:
    COLORREF m_color = 0;
    QImage m_swatch;
};

} // namespace platform
