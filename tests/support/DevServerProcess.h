#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <memory>

namespace testsupport {

// The development server as a child process on a free loopback port, with its data in a folder
// that outlives restarts (so a test can check what survives one).
class DevServerProcess {
public:
    // `dataDir` empty: a temporary folder owned by this object.
    explicit DevServerProcess(QString dataDir = {});
    ~DevServerProcess();

    // Starts the server and waits until it listens; false (with the reason in error()) otherwise.
    // A restart reuses the previous port when it is still free.
    bool start();
    void stop();
    bool restart();

    // Further command-line arguments from the next start on, e.g. {"--test-mode"}. They come after
    // the defaults, so they can override them.
    void setExtraArguments(QStringList arguments) { m_extraArguments = std::move(arguments); }

    bool isRunning() const;
    quint16 port() const { return m_port; }
    QUrl baseUrl() const;
    QString dataDir() const { return m_dataDir; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QTemporaryDir> m_ownedDir;
    QString m_dataDir;
    std::unique_ptr<QProcess> m_process;
    QStringList m_extraArguments;
    quint16 m_port = 0;
    QString m_error;
};

}  // namespace testsupport
