#include <gtest/gtest.h>

#include <QCoreApplication>

// One application object and one event loop for every test in the binary.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
