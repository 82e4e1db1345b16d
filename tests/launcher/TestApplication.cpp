#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Widgets need one application object for the whole run; gtest's own main makes none.
    class TestApplication : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            static int argc = 1;
            static char name[] = "launcher_tests";
            static char* argv[] = {name, nullptr};
            // The window tests need no display; a desktop session's own choice is overridden only if unset.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            application = std::make_unique<QApplication>(argc, argv);
            // Closing the launcher in a test must not end anything.
            QApplication::setQuitOnLastWindowClosed(false);
        }

        void TearDown() override { application.reset(); }

    private:
        std::unique_ptr<QApplication> application;
    };

    ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new TestApplication);
}
