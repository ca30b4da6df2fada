#pragma once

#include "interface/AppLockControl.h"
#include "interface/AppEvents.h"
#include "interface/SessionState.h"
#include "interface/CardDetailsKeeper.h"
#include "interface/CardDetailsClipboard.h"
#include "model/document/CreditLine.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QLineEdit;

namespace pennrook::ui {
class PNCapsuleButton;
class EntryDangerButton;
class KitButton;
}  // namespace pennrook::ui

namespace pennrook::features {

// One card's full number, expiry and security code, kept on this computer. Opens with empty fields;
// Unlock asks the owner to confirm and then fills them. The values can be edited, copied (as
// concealed clipboard entries that clear themselves) and saved or deleted. The sheet stops working
// for good once the app locks, the account changes or demonstration mode is on; closing it empties
// the fields.
class SecureCardDetailsSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    SecureCardDetailsSheet(app::SessionState& session, app::AppEvents& events, model::CreditLine line, app::CardDetailsKeeper& store,
                           app::AppLockControl& lock, app::CardDetailsClipboard& pasteboard, QWidget* parent = nullptr);

    // Signed in, not demonstration mode, the lock open and still the account the sheet was made for.
    bool canAccess() const;

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* expiryField() const { return m_expiry; }
    QLineEdit* cvvField() const { return m_cvv; }
    bool isWorking() const { return m_working; }
    const std::optional<QString>& error() const { return m_error; }

    void load();
    void save();
    void remove();
    void copyField(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void clearFields();
    static QCoro::Task<> loadIn(QPointer<SecureCardDetailsSheet> sheet);
    static QCoro::Task<> saveIn(QPointer<SecureCardDetailsSheet> sheet);
    model::cards::SecureCardDetails typed() const;
    void setWorking(bool working);
    void setError(std::optional<QString> error);
    void refresh();

    app::SessionState& m_session;
    model::CreditLine m_line;
    app::CardDetailsKeeper& m_store;
    app::AppLockControl& m_lock;
    app::CardDetailsClipboard& m_pasteboard;
    quint64 m_accountGeneration;
    QLineEdit* m_number;
    QLineEdit* m_expiry;
    QLineEdit* m_cvv;
    QList<ui::KitButton*> m_copyButtons;
    ui::PNCapsuleButton* m_unlock;
    QWidget* m_errorText;
    ui::EntryDangerButton* m_delete;
    bool m_working = false;
    std::optional<QString> m_error;
};

}  // namespace pennrook::features
