// Seekwell, the C3D finder.
#include "seekwell/app/CSeekwellApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The Qt application is declared first, so it outlives the Seekwell application object.
    QApplication qtApp(argc, argv);
    seekwell::CSeekwellApp app;
    return platform::CWinApp::AfxWinMain(argc, argv, app);
}
