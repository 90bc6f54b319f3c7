#include "platform/ui/AppSetup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include <QApplication>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A case that ended the program told the application's loop to quit, and
// that sticks: every later wait (for a signal, for a window) would return at
// once, whichever fixture the next case has. Running the loop once clears it.
class EndedProgramReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!ui::Program::ended()) return;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        ui::Program::resetEnded();
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery lists the tests at build time, where there is no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    // No box may wait for a click: unanswered ones take OK or No.
    ui::MessageBox::setUnattended(true);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndedProgramReset);
    return RUN_ALL_TESTS();
}
