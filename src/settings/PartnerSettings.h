#pragma once

#include "interface/AccountRecords.h"
#include "interface/AccountActions.h"
#include "interface/AreaContext.h"
#include "settings/SettingsKit.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <optional>

class QLineEdit;
class QMessageBox;
class QVBoxLayout;

namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::settings {

// The Partner page of the settings window: pair the account with a partner through a six-digit
// invite code that expires (one side generates it, the other types it), see with whom and since
// when, choose which kinds of data are shared, and leave, with a check for edits that have not
// reached the server yet. Every server call is an operation of the model; the page holds view state.
class PartnerSettings : public SettingsPage {
    Q_OBJECT
public:
    enum class Tab { invite, join };
    // What the page shows now.
    enum class Card { signedOut, loading, paired, unpaired };

    explicit PartnerSettings(app::AreaContext& app, QWidget* parent = nullptr);

    // The clock the countdown reads (the gallery and the tests hold it).
    void setClock(std::function<QDateTime()> now);

    Card card() const;
    bool isLoading() const { return m_isLoading; }
    bool isBusy() const { return m_busy; }
    const std::optional<app::HouseholdInfo>& household() const { return m_household; }
    const std::optional<app::PendingInvite>& invite() const { return m_invite; }
    Tab tab() const { return m_tab; }
    QString joinCode() const { return m_joinCode; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool copied() const { return m_copied; }
    const std::optional<std::optional<QString>>& unsyncedReason() const { return m_unsyncedReason; }
    bool inviteIsExpired() const;
    // Calls finished so far (tests wait on it).
    int callsFinished() const { return m_callsFinished; }

    // The actions of the page's controls.
    void load();
    void showInviteTab();
    void showJoinTab();
    void generateInvite();
    void copyCode();
    void setJoinCode(const QString& edited);
    void submitJoin();
    void leaveButtonAction();
    void leave(bool discard);
    void setSharing(model::SharingCategory category, bool enabled);
    // One second of the countdown: the invite is redrawn, expired once its time has come.
    void tick();

    QLineEdit* joinField() const { return m_joinField; }
    // The countdown shown ("Expires in 29:41"), empty when none is.
    QString countdownText() const;

Q_SIGNALS:
    void callFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> runLoad(QPointer<PartnerSettings> page);
    static QCoro::Task<> runGenerate(QPointer<PartnerSettings> page);
    static QCoro::Task<> runJoin(QPointer<PartnerSettings> page);
    static QCoro::Task<> runLeave(QPointer<PartnerSettings> page, bool discard);
    static QCoro::Task<> runSharing(QPointer<PartnerSettings> page, model::SharingCategory category, bool enabled);
    void finishCall();
    // The synced document names another partner than the page shows (the partner joined with the
    // invite shown here, or left elsewhere): the household is read again.
    void followSyncedPartner();
    void rebuild();
    QWidget* headerCard(QWidget* content);
    QWidget* unpairedView();
    QWidget* inviteContent();
    QWidget* joinContent();
    QWidget* pairedCard();
    QWidget* sharingBlock();
    std::optional<QDateTime> inviteExpiry() const;
    QString errorText(const app::RequestFailure& failure) const;

    app::AreaContext& m_app;
    std::function<QDateTime()> m_now;
    QWidget* m_content;
    QVBoxLayout* m_contentColumn;
    QTimer m_countdown;
    QPointer<QLineEdit> m_joinField;
    QPointer<ui::ThemedLabel> m_countdownLabel;
    QPointer<QMessageBox> m_confirm;
    bool m_shownOnce = false;
    bool m_loadRunning = false;
    std::optional<QString> m_loadKey;

    bool m_isLoading = true;
    std::optional<app::HouseholdInfo> m_household;
    std::optional<app::PendingInvite> m_invite;
    Tab m_tab = Tab::invite;
    QString m_joinCode;
    bool m_busy = false;
    std::optional<QString> m_errorMessage;
    bool m_copied = false;
    quint64 m_copySerial = 0;
    std::optional<std::optional<QString>> m_unsyncedReason;
    int m_callsFinished = 0;
    bool m_showsExpired = false;
};

}  // namespace pennrook::settings
