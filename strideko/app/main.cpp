// Strideko: converts the spreadsheet exports of a gait-analysis package into GCD files.
#include "strideko/app/CStridekoApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qtApp(argc, argv);
    strideko::CStridekoApp app;
    return platform::CWinApp::AfxWinMain(argc, argv, app);
}
