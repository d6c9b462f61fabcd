// One 3-D point of a C3D file.
#include "kinora/models/CVideo.h"

namespace kinora {

float CVideo::GetCoordinate(int frame, int index, float scale, bool integer) const
{
    if (frame < 0 || index < 0 || index > 3)
        return 0.0f;
    const std::size_t i = std::size_t(frame) * 4 + std::size_t(index);
    if (integer)
        return float(m_pData.word(i)) * scale;
    return m_pData.real(i);
}

} // namespace kinora
