// The programs' bitmap, cursor and icon resources, drawn here with QPainter. Bitmaps are strips
// of equal images on their transparent colour (white, or magenta for sort marks), ready for
// CImageList::Create; numbers are those of Resources.h and belong to the program that asks.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Gdi.h"

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace platform {

enum class AfxProgram { Kinora, Stavlo, Gaitsmith, Strideko, Seekwell };

// Whose resources the lookups without a program name serve (Kinora until a program says).
void AfxSetResourceProgram(AfxProgram program);
AfxProgram AfxGetResourceProgram();

// A bitmap by number; a null image when the program has none of that number.
QImage AfxLoadBitmap(UINT nID);
QImage AfxLoadBitmap(AfxProgram program, UINT nID);
// The bitmap with every pixel of one colour replaced by another (the colour swatch).
QImage AfxLoadMappedBitmap(UINT nID, COLORREF from, COLORREF to);

// A cursor by number; the arrow for a number no program has.
QCursor AfxLoadCursor(UINT nID);

// An icon by number (128 is the program's own); a null icon when the program has none.
QIcon AfxLoadIcon(UINT nID);
QIcon AfxLoadIcon(AfxProgram program, UINT nID = 128);

} // namespace platform
