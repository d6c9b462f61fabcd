// What Kinora's interface tests share: a profile of their own, a Qt application made before any
// widget, and a started application with its main window.
#pragma once

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/CMainFrame.h"

#include "testing/UiTestSupport.h"

#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace kinora_test {

class KinoraTest : public ::testing::Test
{
protected:
    kinora::CMainFrame *Main() { return static_cast<kinora::CMainFrame *>(m_app->m_pMainWnd); }
    // Starts the application with the given command line; true when start-up succeeded.
    bool Start(const QStringList &arguments = {})
    {
        m_app = std::make_unique<kinora::CKinoraApp>();
        m_app->SetMessageSink(&m_messages);
        m_app->SetCommandLine(arguments);
        const bool started = m_app->InitInstance() != platform::FALSE;
        testing_support::processEvents();
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->UpdateCmdUI();
        return started;
    }
    // A file of the test's folder; a C3D name without bytes given gets a small real C3D file
    // (two points, two channels, ten frames), since the C3D window reads what it opens.
    QString File(const char *name, const char *bytes = nullptr)
    {
        if (!bytes && QString(name).endsWith(".c3d", Qt::CaseInsensitive)) {
            testing_support::C3dBuilder c3d;
            c3d.points = 2;
            c3d.analogChannels = 2;
            c3d.samplesPerFrame = 2;
            c3d.lastFrame = 10;
            c3d.addStandardParameters();
            return QString::fromStdString(m_dir.write(name, c3d.build()));
        }
        return QString::fromStdString(m_dir.write(name, bytes ? bytes : "data"));
    }

    QApplication &m_qt = testing_support::uiApp();
    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    std::unique_ptr<kinora::CKinoraApp> m_app;
};

} // namespace kinora_test
