// The right pane of a PRM window: the properties of the selected group or parameter.
#pragma once

#include "common/ListPrinting.h"
#include "platform/ui/CListView.h"

#include <string>
#include <vector>

namespace kinora {

class CPrmDoc;

class CPrmListView : public common::CPrintsList<platform::CListView>
{
public:
    CPrmListView();
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    int m_nColumns = 0;

private:
    void ShowRows(const char *heading, const std::vector<std::vector<std::string>> &rows);
};

} // namespace kinora
