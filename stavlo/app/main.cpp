// Stavlo: the editor of DST/GCD files.
#include "stavlo/app/CStavloApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication qtApp(argc, argv);
    stavlo::CStavloApp app;
    return platform::CWinApp::AfxWinMain(argc, argv, app);
}
