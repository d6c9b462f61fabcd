// An event record held beside the header events; the viewer's reader creates none.
#pragma once

#include <string>

namespace kinora {

class CParamEvent
{
public:
    std::string m_strLabel;
    std::string m_strDescription;
    double m_dTime = 0.0; // seconds
};

} // namespace kinora
