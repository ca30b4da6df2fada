// The capture inbox's file cannot be written: the window says so once, with the system's words,
// and stays quiet while the failures go on.

#include "ShellTestSupport.h"

#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "interface/CaptureInbox.h"
#include "store/capture/CaptureStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

namespace captureWriteAlertTest {

using namespace shelltest;
using pennrook::features::MainWindow;

namespace {

// SetUp registers an account, opens the window and works out the path of the account's capture
// file. The test then puts a directory at that path, so the shared inbox's saves fail, and follows
// the alert from its appearance to its closing before adding a second capture. The inbox and the
// store are shared by the whole process, so TearDown clears the path before the base fixture goes.
pennrook::model::capture::CapturedTransaction captureNamed(const QString& id)
{
    pennrook::model::capture::CapturedTransaction c;
    c.id = id;
    c.source = pennrook::model::capture::CaptureSource::shortcut;
    c.createdAt = QStringLiteral("2026-03-05T09:00:00Z");
    c.date = QStringLiteral("2026-03-05");
    c.amount = 25'000;
    return c;
}

class CaptureWriteAlert : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        openWindow();
        ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
        pennrook::store::CaptureStore::shared().reloadForActiveAccount();
        // With an empty directory this would be "/automation.json" at the root; the check below
        // then fails and googletest skips the test body.
        file = pennrook::store::CaptureStore::shared().accountDirectory() + QStringLiteral("/automation.json");
        ASSERT_FALSE(pennrook::store::CaptureStore::shared().accountDirectory().isEmpty());
    }
    void TearDown() override
    {
        QDir(file).removeRecursively();
        ShellTest::TearDown();
    }
    MainWindow* main() const { return window->rootView()->mainWindow(); }

    QString file;
};

}  // namespace

TEST_F(CaptureWriteAlert, AFileThatCannotBeWrittenIsToldOnceWithTheSystemsWords)
{
    // A folder where the file belongs: no write can take its place.
    QFile::remove(file);
    // mkpath fails while a regular file holds the name, hence the removal first.
    ASSERT_TRUE(QDir().mkpath(file));
    pennrook::app::CaptureInbox& inbox = pennrook::app::CaptureInbox::shared();
    inbox.addToInbox(captureNamed(QStringLiteral("FIRST")));
    ASSERT_TRUE(eventually([&] { return main()->captureWriteAlert() && main()->captureWriteAlert()->isVisible(); }));
    QMessageBox* alert = main()->captureWriteAlert();
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't save your captures"));
    // Linux answers EISDIR when a directory is opened for writing or a file is renamed over one.
    // strerror gives its text in the locale's 8-bit encoding.
    EXPECT_TRUE(alert->informativeText().contains(QString::fromLocal8Bit(std::strerror(EISDIR))))
        << alert->informativeText().toStdString();
    click(alert->findChild<QAbstractButton*>(QStringLiteral("captureAlert.ok")));
    ASSERT_TRUE(eventually([&] { return main()->captureWriteAlert() == nullptr; }));

    // Failing again says nothing new; the capture is still held.
    inbox.addToInbox(captureNamed(QStringLiteral("SECOND")));
    // An absence cannot be awaited, so the event loop runs for a fixed 200 ms in which a second
    // alert could appear.
    QTest::qWait(200);
    EXPECT_EQ(main()->captureWriteAlert(), nullptr);
    EXPECT_TRUE(inbox.inboxItem(QStringLiteral("FIRST")));
}

}  // namespace captureWriteAlertTest
