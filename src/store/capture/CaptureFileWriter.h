#pragma once

#include "model/capture/CaptureRecord.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace pennrook::store {

// Writes the capture store's file off the GUI thread.
//
// The store hands over its whole contents after each change (copies of implicitly shared lists,
// so cheap to take). A change made while a write is on its way replaces whatever waits for the
// same file: a burst of changes becomes at most two writes, each of the newest contents, and the
// GUI thread neither encodes nor waits for the disk. The waiting contents are taken by the job
// that runs on the pool, not by the GUI thread's event loop, so the pool's end at exit still
// writes them.
//
// Every write asked for gets a ticket. `written` resolves once a write of that file at least as
// new as the ticket is on the disk (the file through to the disk and its folder entry too, so a
// crash right after keeps it): true, or false when that write failed.
class CaptureFileWriter {
public:
    struct Contents {
        QList<model::capture::CapturedTransaction> inbox;
        QMap<QString, model::capture::CaptureRecord> records;
        model::capture::AutomationSettings settings;
    };
    // The bytes of the file for some contents; none when they cannot be encoded. Runs on the pool.
    using Encode = std::function<std::optional<QByteArray>(const Contents&)>;

    struct Ticket {
        QString path;
        quint64 number = 0;
    };

    CaptureFileWriter(QThreadPool& pool, Encode encode);
    // Waits for the writes asked for: nothing asked is dropped.
    ~CaptureFileWriter();
    CaptureFileWriter(const CaptureFileWriter&) = delete;
    CaptureFileWriter& operator=(const CaptureFileWriter&) = delete;

    Ticket write(const QString& path, Contents contents);
    // Takes back the contents still waiting for `path`, just before newer ones are handed over: the
    // caller's lists are then no longer shared with them, and change in place instead of being
    // copied whole. The waiters of the contents taken back are answered by the newer write.
    void withdraw(const QString& path);
    QCoro::Task<bool> written(Ticket ticket);
    // Called on the GUI thread once a write has ended: with its failure in the system's words (empty
    // when the contents could not be encoded), or none when it is on the disk.
    using Finished = std::function<void(const QString& path, const std::optional<QString>& failure)>;
    void setOnFinished(Finished finished);
    // Blocks until nothing waits to be written to `path` and nothing is being written there: before
    // the file is read or replaced by other means (an account read again, a backup restored).
    void waitForFile(const QString& path);

    struct Shared;

private:
    QThreadPool& m_pool;
    std::shared_ptr<Shared> m_shared;
    quint64 m_lastTicket = 0;
};

}  // namespace pennrook::store
