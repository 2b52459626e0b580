#include <gtest/gtest.h>

#include <QApplication>

// One application for every shell test, offscreen unless told otherwise, so
// the tests also list and run without a display.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mivvo"));
    return RUN_ALL_TESTS();
}
