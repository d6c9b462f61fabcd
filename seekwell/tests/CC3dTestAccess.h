// What the finder's fuzz targets set directly in a model, past a read: the header counts the
// filter lines ask for and the records, as a read of a small file would leave them.
#pragma once

#include "seekwell/CC3d.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace seekwell {

struct CC3dTestAccess
{
    static void SetHeaderCounts(CC3d &c3d, std::uint16_t points, std::uint16_t analogChannels,
                                float frameRate)
    {
        c3d.m_nPoints = points;
        c3d.m_nAnalogChannels = analogChannels;
        c3d.m_fFrameRate = frameRate;
    }
    static void SetRecords(CC3d &c3d, std::vector<CGroup> groups, std::vector<CParam> params,
                           std::vector<CEvent> events)
    {
        c3d.m_arGroups = std::move(groups);
        c3d.m_arParams = std::move(params);
        c3d.m_arEvents = std::move(events);
    }
};

} // namespace seekwell
