// Forces, centres of pressure and free moments of the force plates of types 2, 3 and 4.
#include "kestrum/CC3dFile.h"

namespace kestrum {

} // namespace kestrum
