#pragma once

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace pennrook::bench {

// Starts the development server with `arguments` (which should ask for "--port 0") and gives the
// address it listens on, read from its first line; empty when it did not say within 10 seconds.
inline QUrl startDevServer(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    process.waitForStarted();
    while (process.waitForReadyRead(10000)) {
        const auto m = QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"))
                           .match(QString::fromUtf8(process.readLine()));
        if (m.hasMatch()) return QUrl(m.captured(1));
    }
    return {};
}

}  // namespace pennrook::bench
