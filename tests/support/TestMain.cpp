#include "support/TempHome.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

// Every test program starts here: the Qt application object exists (offscreen unless told
// otherwise) and the home folders point into a temporary folder, so no test reads or writes the
// real user's preferences, accounts or keyrings.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TempHome processHome;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennrook"));
    return RUN_ALL_TESTS();
}
