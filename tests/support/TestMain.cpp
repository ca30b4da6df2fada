#include "support/PrivateBus.h"
#include "support/SharedState.h"
#include "support/TempHome.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

// Every test program starts here: the Qt application object exists (offscreen unless told
// otherwise) and the home folders point into a temporary folder, so no test reads or writes the
// real user's preferences, accounts or keyrings. Whatever process-wide state a test changes is put
// back after it, so the tests pass in any order (`--gtest_shuffle`).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::TempHome processHome;
    // Before anything connects to the session bus, and outliving the application object.
    const std::unique_ptr<testsupport::PrivateBus> sessionBus = testsupport::ProgramSessionBus::startIfRequested();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennrook"));
    testsupport::SharedState::keepPlatformPieces();
    testsupport::keepSharedStateOfLinkedLayers();
    ::testing::UnitTest::GetInstance()->listeners().Append(testsupport::SharedState::listener().release());
    return RUN_ALL_TESTS();
}
