// The fixture of the framework's window tests: the Qt application, and the test program with its
// messages recorded instead of shown.
#pragma once

#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace testdocs {

class TestAppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::uiApp();
        m_app.SetMessageSink(&m_sink);
    }
    CTestApp m_app;
    testing_support::RecordingMessageSink m_sink;
};

} // namespace testdocs
