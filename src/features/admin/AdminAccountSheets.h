#pragma once

#include "model/admin/AdminAccounts.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace pennrook::app {
class AdminConsoleAccess;
class AdminUsersAccess;
}
namespace pennrook::ui {
class EntryNameField;
}

namespace pennrook::features::admin {

class AdminSecureRow;
class AdminSheetHint;
class UserAvatar;

// "Edit Username": the typed name kept to the account rule as it is typed (lower case, a–z, 0–9,
// "_" and "-", at most 20), saved when it has 3 or more and differs from the name it had.
class AdminUsernameSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    AdminUsernameSheet(app::AdminConsoleAccess& console, model::admin::AdminUser user, QWidget* parent = nullptr);
    QString username() const;
    void setUsername(const QString& typed);

private:
    void refresh();
    static QCoro::Task<> save(QPointer<AdminUsernameSheet> sheet);

    app::AdminConsoleAccess& m_console;
    model::admin::AdminUser m_user;
    UserAvatar* m_avatar;
    ui::EntryNameField* m_name;
    AdminSheetHint* m_error;
    bool m_saving = false;
};

// "Set New Password": two masked fields that must agree, 8 to 1,024 characters as people count
// them; the server then signs the account out everywhere.
class AdminPasswordSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    AdminPasswordSheet(app::AdminConsoleAccess& console, model::admin::AdminUser user, QWidget* parent = nullptr);
    void setTexts(const QString& password, const QString& confirm);
    QString hintText() const;
    bool hintIsError() const { return m_hintIsError; }

private:
    void refresh();
    static QCoro::Task<> save(QPointer<AdminPasswordSheet> sheet);

    app::AdminConsoleAccess& m_console;
    model::admin::AdminUser m_user;
    AdminSecureRow* m_password;
    AdminSecureRow* m_confirm;
    AdminSheetHint* m_hint;
    AdminSheetHint* m_error;
    bool m_hintIsError = false;
    bool m_saving = false;
};

}  // namespace pennrook::features::admin
