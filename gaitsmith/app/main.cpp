// Gaitsmith: lists a folder's gait-cycle files, averages them and exports their variables.
#include "gaitsmith/app/CGaitsmithApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qtApp(argc, argv);
    gaitsmith::CGaitsmithApp app;
    return platform::CWinApp::AfxWinMain(argc, argv, app);
}
