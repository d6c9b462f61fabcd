// What the tests of the viewer's PRM model reach past its operations: groups and parameters
// added to a model that was never read, for rules tested on files no reader would make.
#pragma once

#include "kinora/models/CParFile.h"

#include <memory>
#include <utility>

namespace kinora {

struct CParFileTestAccess
{
    static void AddGroup(CParFile &file, std::unique_ptr<CGroup> group)
    {
        file.m_arGroups.push_back(std::move(group));
    }
    static void AddParam(CParFile &file, std::unique_ptr<CParam> param)
    {
        file.m_arParams.push_back(std::move(param));
    }
};

} // namespace kinora
