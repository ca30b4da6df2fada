#pragma once

#include "interface/AccountActions.h"
#include "interface/AssetActions.h"
#include "interface/BillActions.h"
#include "interface/BudgetActions.h"
#include "interface/CaptureActions.h"
#include "interface/CardActions.h"
#include "interface/CategoryActions.h"
#include "interface/DocumentActions.h"
#include "interface/DocumentView.h"
#include "interface/GoalActions.h"
#include "interface/LoanActions.h"
#include "interface/Navigation.h"
#include "interface/OutsideEffects.h"
#include "interface/RewardActions.h"
#include "interface/SessionControl.h"
#include "interface/TransactionActions.h"

#include <QtCore/QObject>

namespace pennrook::app {

// The application as the views reach it: every area's operations, the state of the windows, and
// the signals of that state's changes. The application model is the one implementation.
class AppActions : public QObject,
                   public DocumentActions,
                   public CardActions,
                   public RewardActions,
                   public AssetActions,
                   public LoanActions,
                   public CaptureActions,
                   public CategoryActions,
                   public TransactionActions,
                   public BillActions,
                   public BudgetActions,
                   public GoalActions,
                   public AccountActions,
                   public HouseholdActions,
                   public Navigation,
                   public SessionControl {
    Q_OBJECT
    Q_PROPERTY(bool isDemo READ isDemo WRITE setDemo NOTIFY isDemoChanged)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setLocked NOTIFY isLockedChanged)

public:
    template <class T>
    using Result = app::Result<T>;
    using CaptureRequest = app::CaptureRequest;

    using QObject::QObject;

    // The signed-in account's document; none until an account is bound (or demonstration data
    // are shown). Another account's sign-in brings another document, announced by `storeChanged`.
    virtual DocumentView* document() const = 0;
    // What the operations do outside the document; no-ops until their services fill them in.
    virtual const OutsideEffects& outsideEffects() const = 0;

Q_SIGNALS:
    void isDemoChanged(bool demo);
    void isLockedChanged(bool locked);
    void storeChanged();
    // The session's account changed (see `signedInAccount`).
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
};

}  // namespace pennrook::app
