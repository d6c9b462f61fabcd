// What the tables of Kinora's plot layouts share: texts measured 6 pixels a character and 12
// high, and the texts a layout placed, in order.
#pragma once

#include "common/AxisPainter.h"

#include <QSize>

#include <string>
#include <vector>

namespace kinora_test {

inline QSize FixedExtent(const std::string &text)
{
    return QSize(6 * int(text.size()), 12);
}

inline std::vector<std::string> Texts(const std::vector<common::AxisText> &texts)
{
    std::vector<std::string> out;
    for (const common::AxisText &t : texts)
        out.push_back(t.text);
    return out;
}

} // namespace kinora_test
