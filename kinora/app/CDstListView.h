// The right pane of a DST/GCD window while no plots are shown: the sections of the file, the
// lines of a text section or the values of a numeric section. Selected rows copy as text.
#pragma once

#include "kinora/app/CKinoraListView.h"

#include "common/ListPrinting.h"

#include <string>
#include <vector>

namespace kinora {

class CDstDoc;

class CDstListView : public common::CPrintsList<CKinoraListView>
{
public:
    CDstListView();

    void OnEditCopy();

private:
    void Refill() override;
    void ShowNumericSection();
};

} // namespace kinora
