/*
 * Builds the two sheets that change an account's username or password through the console's user
 * store. Edits lead to refresh(), which works out from the field texts and m_saving what the sheet
 * shows and whether it can be saved. A save request starts the static save() coroutine, which sets
 * m_saving, waits for the store, then closes the sheet on success or unlocks it on failure. The
 * reason for a failure does not come back from that call: both sheets show the console's
 * actionError under their fields and clear it when they are built.
 */
#include "features/admin/AdminAccountSheets.h"

#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminUserFacts.h"
#include "model/admin/AdminUserOrder.h"
#include "ui/Accent.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace pennrook::features::admin {

using namespace model::admin;

namespace {

// The store's last failure under the fields, in red, while there is one.
AdminSheetHint* actionErrorHint(app::AdminConsoleAccess& console, QWidget* sheet, Qt::Alignment alignment)
{
    auto* hint = new AdminSheetHint({}, consoleRed(), alignment, sheet);
    hint->setObjectName(QStringLiteral("admin.accountSheet.error"));
    const auto show = [&console, hint] {
        const auto error = console.actionError();
        hint->setText(error.value_or(QString()));
        hint->setVisible(error.has_value());
    };
    // The hint is the connection's context, so the connection ends with the hint and `show` cannot
    // run on a deleted label.
    QObject::connect(&console, &app::AdminConsoleAccess::actionErrorChanged, hint, show);
    show();
    return hint;
}

}  // namespace

AdminUsernameSheet::AdminUsernameSheet(app::AdminConsoleAccess& console, AdminUser user, QWidget* parent)
    : EntrySheet(parent, 440, 700), m_console(console), m_user(std::move(user))
{
    setObjectName(QStringLiteral("admin.usernameSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The error belongs to the console and outlives a sheet. Without this, a failure left from an
    // earlier action would appear as soon as the error hint is built below.
    console.setActionError(std::nullopt);
    setCenter(new ui::EntrySheetTitle(QStringLiteral("Edit Username"), adminUserHandle(m_user)));
    m_avatar = new UserAvatar(m_user.username, 52, m_user.isOnline);
    addContent(centredInRow(m_avatar, this));
    m_name = new ui::EntryNameField(QStringLiteral("Username"));
    m_name->setObjectName(QStringLiteral("admin.usernameSheet.name"));
    m_name->setText(m_user.username);
    addContent(m_name);
    addContent(new AdminSheetHint(QStringLiteral("3\u201320 characters: lowercase letters, numbers, - or _."),
                                  consoleMutedInk(), Qt::AlignCenter, this));
    m_error = actionErrorHint(console, this, Qt::AlignCenter);
    addContent(m_error);
    // QLineEdit emits textEdited for the user's edits but not for setText, so the text that
    // setUsername writes back does not call it again.
    connect(m_name->field(), &QLineEdit::textEdited, this, &AdminUsernameSheet::setUsername);
    // The task is not awaited here; save() reports its outcome through the sheet's own state.
    connect(this, &EntrySheet::saveRequested, this, [this] { (void)save(QPointer(this)); });
    refresh();
}

QString AdminUsernameSheet::username() const { return m_name->text(); }

void AdminUsernameSheet::setUsername(const QString& typed)
{
    const QString kept = adminNormalizedUsername(typed);
    // Written back only when the rule changed something: setting a line edit's text moves the
    // caret to its end, which would disturb typing in the middle of a name that is already fine.
    if (kept != m_name->text()) m_name->setText(kept);
    refresh();
}

void AdminUsernameSheet::refresh()
{
    const QString name = m_name->text();
    // An emptied field shows the avatar of the stored name instead of a blank one.
    m_avatar->setName(name.isEmpty() ? m_user.username : name);
    setCanSave(!m_saving && adminUsernameIsValid(name) && name != m_user.username);
    setSaving(m_saving);
}

// Static, with a QPointer in place of `this`, because the sheet deletes itself on close and may be
// gone before the store answers. The pointer is copied into the coroutine and turns null when that
// happens.
QCoro::Task<> AdminUsernameSheet::save(QPointer<AdminUsernameSheet> sheet)
{
    // A second save request while one is running ends here, so one sheet has at most one change
    // under way.
    if (!sheet || sheet->m_saving) co_return;
    sheet->m_saving = true;
    sheet->refresh();
    QPointer<app::AdminUsersAccess> users(&sheet->m_console.users());
    const bool done = co_await users->changeUsername(sheet->m_user, sheet->m_name->text());
    // Nothing of the sheet may be touched after the wait until this check has passed.
    if (!sheet) co_return;
    sheet->m_saving = false;
    if (done) {
        sheet->accept();
        co_return;
    }
    // After a failure the typed name stays in the field, and clearing m_saving before this call
    // lets the user try again.
    sheet->refresh();
}

AdminPasswordSheet::AdminPasswordSheet(app::AdminConsoleAccess& console, AdminUser user, QWidget* parent)
    : EntrySheet(parent, 440, 700), m_console(console), m_user(std::move(user))
{
    setObjectName(QStringLiteral("admin.passwordSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    console.setActionError(std::nullopt);
    setCenter(new ui::EntrySheetTitle(QStringLiteral("Set New Password"), adminUserHandle(m_user)));
    addContent(centredInRow(new ui::IconTile(QStringLiteral("key.fill"), ui::AccentStore::shared().color(), 52, ui::DesignTokens::iconTile::sheetRadius), this));
    auto* group = new ui::EntryGroup;
    m_password = new AdminSecureRow(QStringLiteral("New password"));
    m_password->setObjectName(QStringLiteral("admin.passwordSheet.password"));
    m_confirm = new AdminSecureRow(QStringLiteral("Confirm password"));
    m_confirm->setObjectName(QStringLiteral("admin.passwordSheet.confirm"));
    group->addRow(m_password);
    group->addRow(m_confirm);
    addContent(group);
    m_hint = new AdminSheetHint({}, consoleMutedInk(), Qt::AlignLeading, this);
    m_hint->setObjectName(QStringLiteral("admin.passwordSheet.hint"));
    addContent(m_hint);
    m_error = actionErrorHint(console, this, Qt::AlignLeading);
    addContent(m_error);
    connect(m_password, &AdminSecureRow::textChanged, this, &AdminPasswordSheet::refresh);
    connect(m_confirm, &AdminSecureRow::textChanged, this, &AdminPasswordSheet::refresh);
    connect(this, &EntrySheet::saveRequested, this, [this] { (void)save(QPointer(this)); });
    refresh();
}

void AdminPasswordSheet::setTexts(const QString& password, const QString& confirm)
{
    // Both fields are set before the explicit refresh, so the hint and the Save state end up
    // matching the final pair of texts.
    m_password->field()->setText(password);
    m_confirm->field()->setText(confirm);
    refresh();
}

QString AdminPasswordSheet::hintText() const { return m_hint->text(); }

void AdminPasswordSheet::refresh()
{
    const QString password = m_password->text();
    const QString confirm = m_confirm->text();
    const AdminPasswordHint hint = adminPasswordHint(password, confirm);
    // Compares with what is on screen, so typing that leaves the hint as it was builds no new
    // label. The flag starts false and the first label is empty and muted, which agree with each
    // other.
    if (hint.isError != m_hintIsError || hint.text != m_hint->text()) {
        // The hint changes colour with its meaning: a new hint in the other colour takes its place.
        m_hintIsError = hint.isError;
        auto* replacement = new AdminSheetHint(hint.text, hint.isError ? consoleRed() : consoleMutedInk(), Qt::AlignLeading, this);
        // The replacement keeps the object name, so a lookup by name still finds the hint after a
        // swap.
        replacement->setObjectName(m_hint->objectName());
        m_hint->parentWidget()->layout()->replaceWidget(m_hint, replacement);
        // Deleted from the event loop rather than at once; m_hint moves on to the replacement
        // right away, so later calls do not reach the old label.
        m_hint->deleteLater();
        m_hint = replacement;
    }
    setCanSave(!m_saving && adminPasswordCanSave(password, confirm));
    setSaving(m_saving);
}

QCoro::Task<> AdminPasswordSheet::save(QPointer<AdminPasswordSheet> sheet)
{
    if (!sheet || sheet->m_saving) co_return;
    sheet->m_saving = true;
    sheet->refresh();
    QPointer<app::AdminUsersAccess> users(&sheet->m_console.users());
    QString password = sheet->m_password->text();
    const bool done = co_await users->setPassword(sheet->m_user, password);
    password.fill(u'\0');
    if (!sheet) co_return;
    sheet->m_saving = false;
    if (done) {
        // Both fields are emptied only on success, before the sheet closes. After a failure the
        // texts stay, so the user need not type them again.
        sheet->m_password->field()->clear();
        sheet->m_confirm->field()->clear();
        sheet->accept();
        co_return;
    }
    sheet->refresh();
}

}  // namespace pennrook::features::admin

#include "moc_AdminAccountSheets.cpp"
