#pragma once

#include "model/calendar/Clock.h"
#include "model/document/AppDataFwd.h"
#include "model/document/SyncRecords.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace pennrook::model {
class KeptResultsOwner;
}

namespace pennrook::app {

// What the start could not bring back of the data kept on this computer, for the window to tell
// the user once: edits that may be missing from the document shown, or a cache file that could
// not be read, and where the unreadable file was set aside (none when it could not be moved).
struct RestoreNotice {
    enum class Kind {
        editsMissing,     // part of the latest edits was damaged on the disk
        editsTooLarge,    // the latest edits were more than is ever read
        cacheUnreadable,  // the document kept here could not be read at all
        cacheChanged,     // the document kept here changed after it was written: nothing is sent until seen
        cacheMissing,     // the document kept here was gone: the edits beside it go onto the server's copy
    };
    Kind kind = Kind::editsMissing;
    std::optional<QString> keptAside;
    bool operator==(const RestoreNotice&) const = default;
};

// The signed-in account's document as the views read it: the document, the results the pages keep
// of it, the state of its saving and syncing, and a signal for every change of them. The account's
// data store is the one implementation; views never change the document through it (they call the
// areas' operations).
class DocumentView : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 fxRevision READ fxRevision NOTIFY fxRevisionChanged)
    Q_PROPERTY(qint64 stateRevision READ stateRevision NOTIFY stateRevisionChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool hasPendingChanges READ hasPendingChanges NOTIFY hasPendingChangesChanged)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    Q_PROPERTY(bool isBehindServer READ isBehindServer NOTIFY isBehindServerChanged)
    Q_PROPERTY(qint64 mutationGeneration READ mutationGeneration NOTIFY mutationGenerationChanged)

public:
    using QObject::QObject;

    // ---- The document and the observed state ---------------------------------------------------
    virtual const std::optional<model::AppData>& state() const = 0;
    virtual qint64 fxRevision() const = 0;
    virtual qint64 stateRevision() const = 0;
    virtual const std::optional<QDateTime>& lastUpdatedAt() const = 0;
    virtual bool isLoading() const = 0;
    virtual const std::optional<QString>& loadError() const = 0;
    virtual bool isSaving() const = 0;
    virtual const std::optional<QString>& saveError() const = 0;
    // A view clears the error it has shown.
    virtual void setSaveError(std::optional<QString> text) = 0;
    // Whether the save error says the document changed elsewhere (a conflict to settle) rather
    // than that the save was refused.
    virtual bool saveErrorIsSyncConflict() const = 0;
    virtual bool hasPendingChanges() const = 0;
    virtual bool isOffline() const = 0;
    // Whether the server holds a newer document than the one shown, as last heard from it (or
    // nothing has been heard yet): the copy is "Synced" only when it does not.
    virtual bool isBehindServer() const = 0;
    // What the start could not restore, until the user has seen it.
    virtual const std::optional<RestoreNotice>& restoreNotice() const = 0;
    virtual void dismissRestoreNotice() = 0;
    virtual const std::optional<model::SyncPartnerRef>& partner() const = 0;
    virtual qint64 mutationGeneration() const = 0;
    // True only while the document still belongs to the signed-in session.
    virtual bool isSessionCurrent() const = 0;
    // The id of the account the document belongs to, while it still belongs to the signed-in
    // session (none otherwise).
    virtual std::optional<qint64> accountId() const = 0;
    // The calendar of the day- and month-bound figures.
    virtual const model::calendar::Clock& dayClock() const = 0;

    // ---- What the pages keep of the document -----------------------------------------------------
    // The account's kept results (each area's figures worked out from the document, found again
    // while the lists they were worked out from stand); they go with the account.
    virtual model::KeptResultsOwner& kept() const = 0;

    // ---- Syncing: a pull when the document is old, and the choices on a conflict ----------------
    virtual QCoro::Task<> reloadIfStale(std::chrono::milliseconds maxAge) = 0;
    // How often an open window asks the server whether its document moved.
    static constexpr std::chrono::seconds kServerCheckInterval{60};
    // Asks the server, with a light call that carries no document, whether its document moved since
    // it was last heard of, and pulls only when it did. Nothing while a check, a pull or a push is
    // under way: each of them brings the news itself.
    virtual QCoro::Task<> checkServerRevisions() = 0;
    // After a push the server refused, merged with its copy: the collisions, each as one line in the
    // user's words ("Bills › Electricity › Amount: here 700,000, on the other device 720,000"), for
    // the conflict alert; empty when the conflict holds no merge.
    virtual QStringList syncCollisions() const = 0;
    virtual QCoro::Task<> keepMyChanges() = 0;
    // The conflict alert's discard: the server's side where the two collide, the rest merged.
    virtual QCoro::Task<> discardCollidingChanges() = 0;
    virtual QCoro::Task<> discardLocalChanges() = 0;
    virtual void decideLater() = 0;

Q_SIGNALS:
    void stateChanged();
    void fxRevisionChanged();
    void stateRevisionChanged();
    void lastUpdatedAtChanged();
    void isLoadingChanged();
    void loadErrorChanged();
    void isSavingChanged();
    void saveErrorChanged();
    void hasPendingChangesChanged();
    void isOfflineChanged();
    void isBehindServerChanged();
    void restoreNoticeChanged();
    void partnerChanged();
    void mutationGenerationChanged();
};

}  // namespace pennrook::app
