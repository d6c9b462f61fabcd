// Trackbars.
#include "platform/ui/CSliderCtrl.h"

namespace platform {

CSliderCtrl::CSliderCtrl(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setTickPosition(QSlider::NoTicks);
    if (orientation == Qt::Vertical) {
        setInvertedAppearance(true);
        setInvertedControls(true);
    }
    // Only the user's moves are notices; SetPos from code is not.
    QObject::connect(this, &QSlider::actionTriggered, this,
                     [this](int) { emit scrolled(sliderPosition()); });
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    setRange(nMin, nMax);
    if (bRedraw)
        update();
}

} // namespace platform
