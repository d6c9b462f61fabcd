// A trackbar. A vertical one has its minimum at the top, as the views were written for (Qt's
// vertical slider has it at the bottom), and its keys and wheel move the thumb the way it looks.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QSlider>

namespace platform {

class CSliderCtrl : public QSlider
{
    Q_OBJECT

public:
    explicit CSliderCtrl(Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetRangeMax() const { return maximum(); }
    void SetPos(int nPos) { setValue(nPos); }
    int GetPos() const { return value(); }

signals:
    // The user moved the thumb (the scroll notice the views answer), with the new position.
    // SetPos from code sends none.
    void scrolled(int pos);
};

} // namespace platform
