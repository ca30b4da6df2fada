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
#include "interface/AppEvents.h"
#include "interface/GoalActions.h"
#include "interface/LoanActions.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "interface/OutsideEffects.h"
#include "interface/RewardActions.h"
#include "interface/SessionControl.h"
#include "interface/TransactionActions.h"

namespace pennrook::app {

// The application in one type: every area's operations, the state of the session and the windows,
// and the signals of their changes. The application model is the one implementation. Only the app
// and the program see it: the views take the parts they call (see AreaContext).
class AppActions : public AppEvents,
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
                   public SessionState,
                   public WindowNavigation,
                   public SessionControl {
    Q_OBJECT

public:
    template <class T>
    using Result = app::Result<T>;
    using CaptureRequest = app::CaptureRequest;

    using AppEvents::AppEvents;

    // The signed-in account's document; none until an account is bound (or demonstration data
    // are shown). Another account's sign-in brings another document, announced by `storeChanged`.
    virtual DocumentView* document() const = 0;
    // What the operations do outside the document; no-ops until their services fill them in.
    virtual const OutsideEffects& outsideEffects() const = 0;
};

}  // namespace pennrook::app
