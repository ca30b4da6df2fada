#pragma once

#include "interface/AddForm.h"
#include "interface/Page.h"
#include "interface/Sections.h"
#include "interface/SheetRoute.h"
#include "model/budgets/BudgetPeriod.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace pennrook::model {
struct Asset;
struct CreditLine;
}  // namespace pennrook::model

namespace pennrook::app {

// The console's pages (interface/AdminPage.h); only the code that names one needs their list.
enum class AdminPage;

struct NotificationRoute;

// A capture waiting for the capture sheet: text to read, an image, or a receipt scan.
struct CaptureRequest {
    QUuid id = QUuid::createUuid();
    QString text;
    QImage image;
    // A file the user dropped on the window: the sheet reads it as one dropped on its own drop area
    // (off the window's thread, within the bounds of every picture from outside).
    QString file;
    bool receipt = false;
    bool operator==(const CaptureRequest& other) const { return id == other.id; }
};

// The budget period a category's detail sheet opens on, handed over by the view that opens it
// (the budget page's period, the statistics page's month): the opener sets it just before it asks
// for the sheet (the latest writer wins), the sheet of that category starts on it, and clears it
// when it closes.
struct PendingBudgetPeriod {
    QString categoryKey;
    model::budgets::BudgetPeriod period;
    bool operator==(const PendingBudgetPeriod&) const = default;
};

// What the window tells the user about a reminder's "Mark as Paid" that could not be done: the text
// key of the reason, with the name of what was to be marked where it is known. The agent hands a
// click over even to an application it has only just started, so the reason often shows up well
// after the click, once the account has been checked and loaded.
struct ReminderNotice {
    QString key;
    QString name;
    bool operator==(const ReminderNotice&) const = default;
};

// The state of the windows the views read and set: the page shown, the sheets, forms and editors
// open, and the routes and links that lead to them. Its changes are signalled by `AppEvents`.
class WindowNavigation {
public:
    virtual ~WindowNavigation() = default;

    // The page of the main window; it starts from "mac.startPage" (credit cards when that names no
    // page). `setPage` is the sidebar's plain binding; `showPage` checks the guards first.
    virtual Page page() const = 0;
    virtual void setPage(Page page) = 0;
    virtual void showPage(Page page) = 0;

    virtual const std::optional<AdminPage>& adminPage() const = 0;
    virtual void setAdminPage(std::optional<AdminPage> page) = 0;
    virtual void openAdminConsole(AdminPage page) = 0;
    // Makes an administrator's console ahead of its first opening (nothing is loaded until it is
    // entered), so that the window can make its views while it is quiet; does nothing otherwise.
    virtual void prepareAdminConsole() {}

    virtual const std::optional<QString>& spendingPeriod() const = 0;
    virtual void setSpendingPeriod(std::optional<QString> period) = 0;
    virtual bool showAddTransaction() const = 0;
    virtual void setShowAddTransaction(bool show) = 0;
    virtual const std::optional<AddForm>& addForm() const = 0;
    virtual void setAddForm(std::optional<AddForm> form) = 0;
    virtual const std::optional<model::CreditLine>& editingCard() const = 0;
    virtual void setEditingCard(std::optional<model::CreditLine> card) = 0;
    virtual const std::optional<model::Asset>& editingAsset() const = 0;
    virtual void setEditingAsset(std::optional<model::Asset> asset) = 0;
    virtual const std::optional<CaptureRequest>& capture() const = 0;
    virtual void setCapture(std::optional<CaptureRequest> capture) = 0;
    virtual const std::optional<SheetRoute>& sheet() const = 0;
    // A sheet with the identity of the one shown keeps it; another identity replaces it.
    virtual void setSheet(std::optional<SheetRoute> sheet) = 0;
    virtual const std::optional<PendingBudgetPeriod>& pendingBudgetPeriod() const = 0;
    virtual void setPendingBudgetPeriod(std::optional<PendingBudgetPeriod> pending) = 0;
    virtual const std::optional<QString>& focusCardID() const = 0;
    virtual void setFocusCardID(std::optional<QString> id) = 0;
    virtual const std::optional<QString>& focusLoanID() const = 0;
    virtual void setFocusLoanID(std::optional<QString> id) = 0;
    virtual const std::optional<QString>& adminSelectedUser() const = 0;
    virtual void setAdminSelectedUser(std::optional<QString> id) = 0;
    virtual SettingsSection settingsSection() const = 0;
    virtual void setSettingsSection(SettingsSection section) = 0;
    // The action that brings up the settings window on `settingsSection` (stored by the root view).
    virtual void setOpenSettings(std::function<void()> open) = 0;
    virtual void openSettings() const = 0;
    // The main window's start-up task has run (a plain flag).
    virtual bool started() const = 0;
    virtual void setStarted(bool value) = 0;

    // Closes every transient surface: sheets, forms, editors, the capture, focus and selection.
    virtual void closeTransientState() = 0;
    // A capture from the clipboard: its text when it holds more than blanks, else its image, else
    // an empty capture.
    virtual void logFromClipboard() = 0;
    // Rebuilds the local reminders from the current document.
    virtual void rescheduleReminders() = 0;
    // Opens the add-transaction form when the widget left the request (the request is consumed
    // even when the form cannot open now).
    virtual void openPendingAddExpense() = 0;

    // The widget's links ("pennrook-widget://open/bills") and the routes of notifications and of
    // the first-step question.
    virtual void openURL(const QUrl& url) = 0;
    // What a later start of the application handed over: its links of the scheme open in order;
    // anything else is ignored.
    virtual void openArguments(const QStringList& arguments) = 0;
    // Raises and activates the main window (when the shell gave a way to).
    virtual void bringToFront() const = 0;
    virtual void openRoute(const NotificationRoute& route) = 0;
    // Marks "card:" or "bill:" and an id paid and shows its page; false when nothing could be marked
    // (editing not allowed, no document, no such card, the change not saved). `due`: for a card, the
    // day key of the due the reminder was made for (empty: its statement due next).
    virtual QCoro::Task<bool> markPaidFromRoute(QString key, QString due = {}) = 0;
    // The notice about a reminder's action that could not be done; the window clears it once the
    // user has read it.
    virtual const std::optional<ReminderNotice>& reminderNotice() const = 0;
    virtual void setReminderNotice(std::optional<ReminderNotice> notice) = 0;
};

}  // namespace pennrook::app
