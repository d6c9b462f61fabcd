// What the tests, fuzz targets and benchmarks of the viewer's C3D model reach past its
// operations: the limits a read keeps to, the header members of a model built in memory, the
// file a read holds open, and the derived-value steps on their own (an open runs them itself).
#pragma once

#include "kinora/models/CC3d.h"

#include <cstddef>
#include <cstdint>

namespace kinora {

struct CC3dTestAccess
{
    // Bytes of frames that a file promises but does not hold which a read still keeps (as
    // missing frames) beyond as many as the file holds (common::kC3dMissingFrameAllowance
    // unless set); a header that promises more is refused before anything is allocated.
    static void SetMissingDataAllowance(CC3d &c3d, std::uint64_t bytes)
    {
        c3d.m_nMissingDataAllowance = bytes;
    }
    // Sample blocks of a file that take at least this many bytes in all share one arena (those
    // of every file unless set); smaller files keep them on the heap.
    static void SetSampleArenaThreshold(CC3d &c3d, std::size_t bytes)
    {
        c3d.m_nSampleArenaThreshold = bytes;
    }
    // The header members, for rules tested on a model that was never read.
    static common::C3dHeaderFields<std::int16_t> &Header(CC3d &c3d) { return c3d; }
    // The file a read opens is open.
    static bool IsFileOpen(const CC3d &c3d) { return c3d.m_file.isOpen(); }

    // The steps an open runs after the read, each again on its own.
    static void DetectSignedData(CC3d &c3d) { c3d.DetectSignedData(); }
    static void LoadAnalogScaling(CC3d &c3d) { c3d.LoadAnalogScaling(); }
    static void CalcAnalogStatistics(CC3d &c3d) { c3d.CalcAnalogStatistics(); }
    static void CalcPointStatistics(CC3d &c3d) { c3d.CalcPointStatistics(); }
};

} // namespace kinora
