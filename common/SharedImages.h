// The pictures that more than one program has among its resources, for the programs to register
// under their own numbers.
#pragma once

#include <QImage>

namespace common {

// The DST/GCD trees' file, text section and numeric section (18 x 18 each, on white).
QImage SectionTreeBitmap();
// The colour swatch of the colour pages (36 x 12); its white pixels take the colour shown.
QImage SwatchBitmap();
// Header sort marks on magenta (11 x 7 each): 0 a triangle pointing down, 1 one pointing up,
// then empty images.
QImage SortMarksBitmap(int count);

} // namespace common
