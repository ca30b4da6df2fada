#pragma once

#include "interface/AccountRecords.h"
#include "interface/AccountActions.h"
#include "interface/AppEvents.h"
#include "interface/SessionControl.h"
#include "interface/SessionState.h"
#include "settings/AccountComponents.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <optional>

#include <QtWidgets/QMessageBox>
class QStackedWidget;

namespace pennrook::ui {
class EntryDangerButton;
class EntryGroup;
class PNCapsuleButton;
}

namespace pennrook::settings {

class SessionListModel;
class SettingsRowList;

// Keeps the numeric characters of a typed code, at most six.
QString filterCode(const QString& text);

// Changes the user name and the e-mail address (the latter confirmed with a code sent to each
// address), and leads to the account deletion.
class EditProfileSheet : public AccountEntrySheet {
    Q_OBJECT
public:
    EditProfileSheet(app::AppEvents& events, app::SessionState& session, app::SessionControl& sessionControl,
                     app::AccountActions& accountActions, QWidget* parent = nullptr);

    bool usernameChanged() const;
    bool emailChanged() const;
    bool needsPassword() const;
    bool canSave() const;
    bool canConfirm() const;
    bool isAwaitingCodes() const { return m_pending.has_value(); }

    QLineEdit* usernameField() const { return m_username->field(); }
    QLineEdit* emailField() const { return m_email->field(); }
    QLineEdit* passwordField() const { return m_password->field(); }
    QLineEdit* oldCodeField() const { return m_oldCode; }
    QLineEdit* newCodeField() const { return m_newCode; }
    ui::PNCapsuleButton* resendButton() const { return m_resend; }

    // The frame's Cancel: while codes are awaited it cancels the change and returns to the form.
    void reject() override;

private:
    QCoro::Task<> save();
    QCoro::Task<> confirm();
    QCoro::Task<> resend();
    QCoro::Task<> cancelChange();
    void refresh();
    std::optional<app::SignedInAccount> account() const;

    app::SessionState& m_session;
    app::SessionControl& m_sessionControl;
    app::AccountActions& m_model;
    AccountFieldRow* m_username;
    AccountFieldRow* m_email;
    // What the two fields opened with: Save sends only a field the user changed, so a name or an
    // address changed on another device meanwhile is not put back.
    QString m_openedUsername;
    QString m_openedEmail;
    AccountFieldRow* m_password;
    QStackedWidget* m_views;
    QWidget* m_passwordHint;
    AccountErrorText* m_usernameError;
    AccountErrorText* m_emailError;
    AccountErrorText* m_usernameErrorAbove;
    AccountErrorText* m_confirmError;
    ui::ThemedLabel* m_resentNote;
    ui::ThemedLabel* m_oldCaption;
    ui::ThemedLabel* m_newCaption;
    QLineEdit* m_oldCode;
    QLineEdit* m_newCode;
    ui::PNCapsuleButton* m_resend;
    ui::EntryDangerButton* m_delete;
    std::optional<QString> m_usernameErrorText;
    std::optional<QString> m_emailErrorText;
    std::optional<QString> m_confirmErrorText;
    std::optional<app::EmailChangeRequest> m_pending;
    bool m_isSaving = false;
    bool m_isConfirming = false;
    bool m_isResending = false;
    bool m_resent = false;
};

// Replaces the password: the current one, the new one twice.
class ChangePasswordSheet : public AccountEntrySheet {
    Q_OBJECT
public:
    explicit ChangePasswordSheet(app::AccountActions& model, QWidget* parent = nullptr);
    bool mismatch() const;
    bool canSave() const;
    QLineEdit* currentField() const { return m_current->field(); }
    QLineEdit* newField() const { return m_new->field(); }
    QLineEdit* confirmField() const { return m_confirm->field(); }
    QMessageBox* successAlert() const { return m_alert; }

private:
    QCoro::Task<> save();
    void refresh();

    app::AccountActions& m_model;
    AccountFieldRow* m_current;
    AccountFieldRow* m_new;
    AccountFieldRow* m_confirm;
    AccountErrorText* m_mismatchText;
    AccountErrorText* m_errorText;
    std::optional<QString> m_error;
    QPointer<QMessageBox> m_alert;
    bool m_isSaving = false;
};

// The devices on which the account is signed in, each with its own sign-out.
class ActiveSessionsSheet : public AccountEntrySheet {
    Q_OBJECT
public:
    explicit ActiveSessionsSheet(app::AccountActions& model, QWidget* parent = nullptr);

    static QString deviceSymbol(const QString& deviceName);
    const QList<app::AccountSession>& sessions() const { return m_sessions; }
    // The list of devices (shown once they loaded).
    SettingsRowList* sessionList() const { return m_list; }
    bool isLoading() const { return m_isLoading; }
    // The confirmation dialog of a row's Sign out (what the row's button opens).
    QMessageBox* askSignOut(const app::AccountSession& session);
    QCoro::Task<> load();

private:
    QCoro::Task<> signOut(app::AccountSession session);
    void refresh();

    app::AccountActions& m_model;
    QWidget* m_content;
    SessionListModel* m_sessionModel;
    SettingsRowList* m_list;
    QList<app::AccountSession> m_sessions;
    bool m_isLoading = true;
    std::optional<QString> m_loadError;
    std::optional<QString> m_actionError;
    std::optional<qint64> m_working;
};

// Deletes the account for good after the password and one more confirmation.
class DeleteAccountSheet : public AccountEntrySheet {
    Q_OBJECT
public:
    DeleteAccountSheet(app::SessionState& session, app::AccountActions& account, QWidget* parent = nullptr);
    QLineEdit* passwordField() const { return m_password ? m_password->field() : nullptr; }
    ui::PNCapsuleButton* deleteButton() const { return m_delete; }
    // The confirmation dialog (what the button and Return open); none while it cannot open.
    QMessageBox* askConfirmation();

private:
    QCoro::Task<> remove();
    void refresh();
    bool passwordCase() const;

    app::SessionState& m_session;
    app::AccountActions& m_model;
    AccountFieldRow* m_password = nullptr;
    ui::PNCapsuleButton* m_delete = nullptr;
    AccountErrorText* m_errorText;
    std::optional<QString> m_error;
    bool m_isDeleting = false;
};

}  // namespace pennrook::settings
