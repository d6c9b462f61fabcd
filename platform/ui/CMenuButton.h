// A small menu button: a push button drawn with a down-pointing mark that drops a popup menu
// from the application's menu tables and gives back the chosen command id, which is not routed
// as a command.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/Resources.h"

#include <QPushButton>

namespace platform {

class CMenuButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CMenuButton(QWidget *parent = nullptr);
    // Shows the first popup of the menu resource at the button's lower-left corner and waits
    // for the choice: its command id, 0 when none was chosen or the menu does not exist.
    UINT TrackMenu(UINT nIDMenu);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
