#include "support/SharedState.h"

#include "platform/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QSaveFile>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include <libsecret/secret.h>

#include <optional>
#include <vector>

namespace testsupport {

namespace SharedState {

namespace {

using pennrook::platform::UserDefaults;

struct KeptPiece {
    const char* name;
    Keeper keeper;
};

std::vector<KeptPiece>& keptPieces()
{
    static std::vector<KeptPiece> pieces;
    return pieces;
}

// Takes every piece around each test suite (what its SetUpTestSuite changes lasts for its tests)
// and each test. gtest tells a listener of a test's end after the fixture is gone, so what the
// fixture's destructor puts back (a temporary home) is back before the pieces are.
class SharedStateListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const ::testing::TestSuite&) override { m_open.push_back(takeAll()); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { putBack(); }
    void OnTestStart(const ::testing::TestInfo&) override { m_open.push_back(takeAll()); }
    void OnTestEnd(const ::testing::TestInfo&) override { putBack(); }

private:
    void putBack()
    {
        if (m_open.empty()) return;
        const Restore restore = std::move(m_open.back());
        m_open.pop_back();
        restore();
    }

    std::vector<Restore> m_open;
};

// ---- the platform's pieces -------------------------------------------------------------------------

std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

void putFileBack(const QString& path, const std::optional<QByteArray>& bytes)
{
    if (fileBytes(path) == bytes) return;
    if (!bytes) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(*bytes);
        file.commit();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A preference suite is its file: the file goes back as it was and the open suite reads it again,
// telling its observers of every key that changes on the way.
Restore keepSuite(UserDefaults& (*suite)(), QString (*suitePath)())
{
    const QString path = suitePath();
    const std::optional<QByteArray> bytes = fileBytes(path);
    return [=] {
        putFileBack(path, bytes);
        if (suitePath() != path) return;  // the environment was not put back: nothing to reload
        if (suite().filePath() == path) suite().reload();
        else UserDefaults::resetSharedSuites();
    };
}

Restore keepEnvironment()
{
    const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
    return [before] {
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& name : now.keys())
            if (!before.contains(name)) qunsetenv(name.toLocal8Bit().constData());
        for (const QString& name : before.keys())
            if (now.value(name) != before.value(name) || !now.contains(name))
                qputenv(name.toLocal8Bit().constData(), before.value(name).toLocal8Bit());
    };
}

Restore keepClipboardText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    return [clipboard, text] {
        if (clipboard->text() == text) return;
        if (text.isEmpty()) clipboard->clear();
        else clipboard->setText(text);
    };
}

// Qt does not pass on a move to where the pointer already is, so a test that hovers over a point
// a test before it left the pointer on would see nothing happen.
Restore keepPointer()
{
    const QPoint position = QCursor::pos();
    return [position] {
        if (QCursor::pos() == position) return;
        QCursor::setPos(position);
        QCoreApplication::processEvents();
    };
}

}  // namespace

void keepPlatformPieces()
{
    keep("the standard preferences", [] {
        return keepSuite(&UserDefaults::standard, &UserDefaults::standardSuitePath);
    });
    keep("the shared preferences", [] {
        return keepSuite(&UserDefaults::appGroup, &UserDefaults::appGroupSuitePath);
    });
    // Put back before the suites, whose files are found through the home folders.
    keep("the environment", &keepEnvironment);
    keep("the clipboard", &keepClipboardText);
    keep("the pointer", &keepPointer);
    // libsecret keeps the Secret Service it found for the life of the process: the next test finds
    // its own (or none, where its bus address leads nowhere).
    keep("the Secret Service client", [] { return Restore([] { secret_service_disconnect(); }); });
}

void keep(const char* name, Keeper keeper)
{
    keptPieces().push_back({name, std::move(keeper)});
}

Restore takeAll()
{
    std::vector<Restore> taken;
    taken.reserve(keptPieces().size());
    for (const KeptPiece& piece : keptPieces()) taken.push_back(piece.keeper());
    return [taken = std::move(taken)] {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)();
    };
}

std::unique_ptr<::testing::TestEventListener> listener() { return std::make_unique<SharedStateListener>(); }

}  // namespace SharedState

}  // namespace testsupport
