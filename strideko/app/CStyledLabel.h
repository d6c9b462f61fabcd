// A label painted in a font of its own: face, character height in pixels, colour, and the
// flags bold, italic, underline, strike-out, antialiased and the alignment.
#pragma once

#include "platform/ui/CPaintedCtrl.h"
#include "platform/ui/Gdi.h"

namespace strideko {

constexpr unsigned STYLE_BOLD = 1;
constexpr unsigned STYLE_ITALIC = 2;
constexpr unsigned STYLE_UNDERLINE = 4;
constexpr unsigned STYLE_STRIKEOUT = 8;
constexpr unsigned STYLE_ANTIALIASED = 16;
constexpr unsigned STYLE_CENTER = 32;
constexpr unsigned STYLE_RIGHT = 128;

// The font description and DrawText alignment the flags give.
platform::LOGFONT StyledLabelFont(const QString &face, int height, unsigned flags);
platform::UINT StyledLabelFormat(unsigned flags);

class CStyledLabel : public platform::CPaintedCtrl
{
public:
    explicit CStyledLabel(QWidget *parent = nullptr) : CPaintedCtrl(parent) {}
    void SetStyle(const QString &face, int height, platform::COLORREF color, unsigned flags);

protected:
    void OnPaint(platform::CDC &dc) override;

private:
    QString m_strFace = "MS Sans Serif";
    int m_nHeight = 8;
    platform::COLORREF m_color = 0;
    unsigned m_nFlags = 0;
};

} // namespace strideko
