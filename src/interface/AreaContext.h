#pragma once

// Names only: a view includes the interfaces it calls, so that a change to one of them rebuilds the
// views that use it and no others.
namespace pennrook::features {
class AreaServices;
class Registry;
}  // namespace pennrook::features

namespace pennrook::app {

class AccountActions;
class AdminConsoleAccess;
class AppEvents;
class AssetActions;
class BillActions;
class BudgetActions;
class CaptureActions;
class CardActions;
class CategoryActions;
class DataTransferActions;
class DocumentActions;
class DocumentView;
class GoalActions;
class HouseholdActions;
class LoanActions;
class RewardActions;
class SessionControl;
class SessionState;
class TransactionActions;
class WindowNavigation;
struct OutsideEffects;

// Everything the application lends its views, one typed part at a time. The registry hands it to
// the makers of pages and sheets, which give each view the parts it calls; a view that opens another
// area's part through a service hands the context on.
class AreaContext {
public:
    virtual ~AreaContext() = default;

    // The signed-in account's document; none until an account is bound (or demonstration data are
    // shown). Another document is announced by `AppEvents::storeChanged`.
    virtual DocumentView* document() const = 0;
    virtual AppEvents& events() const = 0;
    virtual WindowNavigation& navigation() const = 0;
    virtual SessionState& session() const = 0;
    virtual SessionControl& sessionControl() const = 0;

    virtual DocumentActions& documentActions() const = 0;
    virtual CardActions& cards() const = 0;
    virtual RewardActions& rewards() const = 0;
    virtual AssetActions& assets() const = 0;
    virtual LoanActions& loans() const = 0;
    virtual CaptureActions& capture() const = 0;
    virtual CategoryActions& categories() const = 0;
    virtual TransactionActions& transactions() const = 0;
    virtual BillActions& bills() const = 0;
    virtual BudgetActions& budgets() const = 0;
    virtual GoalActions& goals() const = 0;
    virtual AccountActions& account() const = 0;
    virtual HouseholdActions& household() const = 0;
    // The backups and CSV transfers; none where the application offers none.
    virtual DataTransferActions* dataTransfer() const = 0;
    // What the operations do outside the document.
    virtual const OutsideEffects& outsideEffects() const = 0;
    // The administration console's store and apps (closed until an administrator opens it).
    virtual AdminConsoleAccess& adminConsole() const = 0;
    // The areas' pages and sheets by their routes (the registry the program put together).
    virtual const features::Registry& areas() const = 0;
    // The parts the areas lend each other (the registry's), one interface per owning area.
    virtual const features::AreaServices& services() const = 0;
};

}  // namespace pennrook::app
