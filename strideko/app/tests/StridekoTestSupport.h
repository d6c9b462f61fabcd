// What Strideko's interface tests share: a profile and user folder of their own, the mapping
// file and spreadsheets of the core's fixture, a started application, and the desktop's
// openings recorded instead of done.
#pragma once

#include "strideko/app/CMainFrame.h"
#include "strideko/app/CStridekoApp.h"
#include "strideko/app/CXLSDoc.h"
#include "strideko/app/CXLSView.h"

#include "strideko/tests/StridekoFixture.h"

#include "platform/ui/AfxShell.h"

#include "platform/base/Registry.h"

#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace strideko_test {

class StridekoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::AfxSetShellOpenHandler([this](const QUrl &url) {
            m_opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        m_app.reset();
        platform::AfxSetShellOpenHandler({});
    }
    strideko::CMainFrame *Main() { return static_cast<strideko::CMainFrame *>(m_app->m_pMainWnd); }
    // The fixture's mapping file as the profile's mapping file.
    void UseMappings(const std::string &text = strideko::fixture::Mappings())
    {
        m_mappingPath = m_dir.write("xls2gcd.ini", text);
        platform::Registry::setString(platform::Hive::CurrentUser, "Software\\KVQ\\Strideko\\Files",
                                      "Xls2Gcd", m_mappingPath);
    }
    bool Start()
    {
        m_app = std::make_unique<strideko::CStridekoApp>();
        m_app->SetMessageSink(&m_messages);
        const bool started = m_app->InitInstance() != platform::FALSE;
        testing_support::processEvents();
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->UpdateCmdUI();
        return started;
    }
    std::string Write(const std::string &name, const std::string &bytes)
    {
        return m_dir.write(name, bytes);
    }
    strideko::CXLSDoc *Open(const std::string &path)
    {
        auto *doc = dynamic_cast<strideko::CXLSDoc *>(
            m_app->OpenDocumentFile(QString::fromStdString(path)));
        testing_support::processEvents();
        Main()->UpdateCmdUI();
        return doc;
    }
    strideko::CXLSView *ViewOf(strideko::CXLSDoc *doc)
    {
        return doc && !doc->GetViews().empty()
                   ? dynamic_cast<strideko::CXLSView *>(doc->GetViews().front())
                   : nullptr;
    }

    QApplication &m_qt = testing_support::uiApp();
    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    std::vector<QUrl> m_opened;
    std::string m_mappingPath;
    std::unique_ptr<strideko::CStridekoApp> m_app;
};

} // namespace strideko_test
