// The styled label.
#include "strideko/app/CStyledLabel.h"

#include "platform/ui/CDC.h"

namespace strideko {

using namespace platform;

namespace {
// The weight is named rather than written as a number so that bold fonts in StyledLabelFont use
// it.
constexpr int kHeavyWeight = 900;
constexpr std::uint8_t kDefaultCharset = 1;
} // namespace

LOGFONT StyledLabelFont(const QString &face, int height, unsigned flags)
{
    LOGFONT lf;
    // LOGFONT reads a negative height as the character height, so the pixel size given is the
    // height of the glyphs and not of the whole cell.
    lf.lfHeight = -height;
    lf.lfWeight = flags & STYLE_BOLD ? kHeavyWeight : FW_NORMAL;
    lf.lfItalic = flags & STYLE_ITALIC ? 1 : 0;
    lf.lfUnderline = flags & STYLE_UNDERLINE ? 1 : 0;
    lf.lfStrikeOut = flags & STYLE_STRIKEOUT ? 1 : 0;
    lf.lfCharSet = kDefaultCharset;
    lf.lfQuality = flags & STYLE_ANTIALIASED ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    lf.lfFaceName = face.toStdString();
    return lf;
}

UINT StyledLabelFormat(unsigned flags)
{
    // Centre wins when both alignment flags are set, and with neither the text is left-aligned.
    // Word break wraps the text at the client width, and no-prefix shows "&" as written.
    const UINT align = flags & STYLE_CENTER ? DT_CENTER : flags & STYLE_RIGHT ? DT_RIGHT : DT_LEFT;
    return align | DT_WORDBREAK | DT_NOPREFIX;
}

void CStyledLabel::SetStyle(const QString &face, int height, COLORREF color, unsigned flags)
{
    m_strFace = face;
    m_nHeight = height;
    m_color = color;
    m_nFlags = flags;
    Invalidate();
}

void CStyledLabel::OnPaint(CDC &dc)
{
    const QRect client = GetClientRect();
    // The background is filled first because the text is then drawn transparently over it.
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    CFont font;
    // If the font cannot be created, a message is drawn in the device context's current font
    // instead of the label's text.
    if (!font.CreateFontIndirect(StyledLabelFont(m_strFace, m_nHeight, m_nFlags))) {
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText("Font could not be created!", client, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        return;
    }
    CFont *old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_color);
    dc.DrawText(GetWindowText(), client, StyledLabelFormat(m_nFlags));
    // This restores the previous font before `font` is destroyed at the end of the scope.
    dc.SelectObject(old);
}

} // namespace strideko
