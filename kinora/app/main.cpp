// Kinora: the viewer of C3D, DST/GCD and PRM files.
#include "kinora/app/CKinoraApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    kinora::PrereadCommandLineFile(argc, argv);
    QApplication qtApp(argc, argv);
    kinora::CKinoraApp app;
    return platform::CWinApp::AfxWinMain(argc, argv, app);
}
