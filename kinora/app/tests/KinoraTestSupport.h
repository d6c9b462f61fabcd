// What Kinora's interface tests share: a profile of their own, a Qt application made before any
// widget, and a started application with its main window.
#pragma once

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/CMainFrame.h"

#include "testing/UiTestSupport.h"

#include "testing/C3dBuilder.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace kinora_test {

// A PRM file as a C3D file's parameter section on its own: the blocks from the one the header's
// first byte names, as many as the section's own header counts.
inline std::string CutParameterSection(const std::string &c3d)
{
    if (c3d.size() < 512)
        return {};
    const std::size_t start = (std::size_t(static_cast<unsigned char>(c3d[0])) - 1) * 512;
    if (start + 4 > c3d.size())
        return {};
    const std::size_t blocks = static_cast<unsigned char>(c3d[start + 2]);
    return c3d.substr(start, std::min(blocks * 512, c3d.size() - start));
}

// A small C3D file: two points, two channels, ten frames.
inline std::string SmallC3d()
{
    testing_support::C3dBuilder c3d;
    c3d.points = 2;
    c3d.analogChannels = 2;
    c3d.samplesPerFrame = 2;
    c3d.lastFrame = 10;
    c3d.addStandardParameters();
    return c3d.build();
}

class KinoraTest : public ::testing::Test
{
protected:
    kinora::CMainFrame *Main() { return static_cast<kinora::CMainFrame *>(m_app->m_pMainWnd); }
    // Starts the application with the given command line; true when start-up succeeded.
    bool Start(const QStringList &arguments = {})
    {
        m_app = std::make_unique<kinora::CKinoraApp>();
        return testing_support::startProgram(*m_app, &m_messages, arguments);
    }
    // Changes the application's viewing options as the options pages store them.
    template <typename Change> void ChangeDstOptions(Change change)
    {
        kinora::DstViewOptions options = m_app->GetDstOptions();
        change(options);
        m_app->SetDstOptions(options);
    }
    template <typename Change> void ChangeC3dOptions(Change change)
    {
        kinora::C3dViewOptions options = m_app->GetC3dOptions();
        change(options);
        m_app->SetC3dOptions(options);
    }
    // A file of the test's folder. Without bytes given, a C3D name gets a small real C3D file
    // (two points, two channels, ten frames), a DST/GCD name a small GCD file and a PRM name
    // that C3D file's parameter section, since each window reads what it opens.
    QString File(const char *name, const char *bytes = nullptr)
    {
        const QString text(name);
        if (!bytes && text.endsWith(".c3d", Qt::CaseInsensitive))
            return QString::fromStdString(m_dir.write(name, SmallC3d()));
        if (!bytes && text.endsWith(".prm", Qt::CaseInsensitive))
            return QString::fromStdString(m_dir.write(name, CutParameterSection(SmallC3d())));
        if (!bytes && (text.endsWith(".gcd", Qt::CaseInsensitive) ||
                       text.endsWith(".dst", Qt::CaseInsensitive)))
            return QString::fromStdString(
                m_dir.write(name, testing_support::GcdBuilder().ramp("!KneeAngles-3", 5, 3).str()));
        return QString::fromStdString(m_dir.write(name, bytes ? bytes : "data"));
    }

    QApplication &m_qt = testing_support::uiApp();
    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    std::unique_ptr<kinora::CKinoraApp> m_app;
};

} // namespace kinora_test
