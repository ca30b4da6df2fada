#pragma once

#include "interface/Page.h"

#include <QtCore/QObject>

namespace pennrook::app {

// The changes of the application's state that views follow: the session and the lock, the
// document bound, and the state of the windows (`WindowNavigation`). The application model emits
// them; a view connects to the ones it shows.
class AppEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void isDemoChanged(bool demo);
    void isLockedChanged(bool locked);
    // Another document was bound (or none): another account's sign-in, demonstration data.
    void storeChanged();
    // The session's account changed (see `SessionState::signedInAccount`).
    void accountChanged();
    void isCheckingSessionChanged(bool checking);
    void pageChanged(pennrook::app::Page page);
    void adminPageChanged();
    void demoAdminChanged();
    void spendingPeriodChanged();
    void showAddTransactionChanged(bool show);
    void addFormChanged();
    void editingCardChanged();
    void editingAssetChanged();
    void captureChanged();
    void sheetChanged();
    void focusCardIDChanged();
    void focusLoanIDChanged();
    void adminSelectedUserChanged();
    void settingsSectionChanged();
    void reminderNoticeChanged();
};

}  // namespace pennrook::app
