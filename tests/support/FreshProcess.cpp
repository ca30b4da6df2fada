#include "support/FreshProcess.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Names the test that the new run is for, so that only that test counts as running fresh there.
constexpr char kFreshRunVariable[] = "PENNROOK_TEST_FRESH_RUN";

}  // namespace

bool inFreshProcess(const QMap<QString, QString>& extra)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    if (qEnvironmentVariable(kFreshRunVariable) == name) return true;

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFreshRunVariable), name);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) environment.insert(it.key(), it.value());
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool finished = run.waitForFinished(240'000);
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_TRUE(finished) << "the fresh run did not finish\n" << output.toStdString();
    // A filter that matched nothing would pass as well: the new run must have run this one test.
    EXPECT_TRUE(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << output.toStdString();
    return false;
}

}  // namespace testsupport
