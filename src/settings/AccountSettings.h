#pragma once

#include "interface/AccountActions.h"
#include "interface/AppEvents.h"
#include "interface/SessionControl.h"
#include "interface/SessionState.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::settings {

// The account section: who is signed in, the rows that open the account sheets, sign-out and
// deletion. Signed out it shows a card that says so (or, in demonstration mode, that demonstration
// data are shown).
class AccountSettings : public QWidget {
    Q_OBJECT
public:
    enum class Sheet { editProfile, changePassword, sessions, deleteAccount };

    AccountSettings(app::AppEvents& events, app::SessionState& session, app::SessionControl& sessionControl,
                    app::AccountActions& account, QWidget* parent = nullptr);

    std::optional<Sheet> sheet() const { return m_sheetKind; }
    QDialog* sheetDialog() const { return m_sheet; }
    void openSheet(Sheet sheet);
    void signOut();

private:
    void build();

    app::AppEvents& m_events;
    app::SessionState& m_session;
    app::SessionControl& m_sessionControl;
    app::AccountActions& m_account;
    QWidget* m_body = nullptr;
    QPointer<QDialog> m_sheet;
    std::optional<Sheet> m_sheetKind;
};

}  // namespace pennrook::settings
