// The tests' main at a display scale of 200 %: the factor must be set before
// the application exists.
#include "platform/ui/AppSetup.h"
#include "platform/ui/MessageBox.h"
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    ui::MessageBox::setUnattended(true);
    return RUN_ALL_TESTS();
}
