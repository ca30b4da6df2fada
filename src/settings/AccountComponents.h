#pragma once

#include "interface/SessionState.h"
#include "interface/RequestFailure.h"
#include "settings/SettingsKit.h"
#include "ui/entry/EntrySheet.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QLineEdit>

#include <optional>

// The pieces shared by the account page, the about page and the account sheets.
namespace pennrook::settings {

// The avatar letter: the e-mail's first character upper-cased, "?" without an e-mail.
QString accountInitial(const app::SignedInAccount& account);
// The name after "@": the user name, else the e-mail's first non-empty piece around "@".
QString accountHandle(const app::SignedInAccount& account);
// The server's four timestamp forms: ISO 8601 with a zone (with or without fractional seconds),
// "yyyy-MM-dd HH:mm:ss" in UTC, and a bare "yyyy-MM-dd" (midnight UTC).
std::optional<QDateTime> parseServerDate(const QString& text);
// "5 Mar 2025" in the app language and the user's time zone; unreadable text comes back unchanged.
QString formatAccountDate(const QString& text);
// "3 hours ago" in the app language; a moment in the future reads as now; unreadable text comes
// back unchanged.
QString relativeAccountDate(const QString& text, const QDateTime& now = QDateTime::currentDateTimeUtc());

// What a sheet shows for a failed account call: a server message exactly as received (not
// through the message mapping), otherwise the text of the action's fallback key.
QString accountFailureText(const app::RequestFailure& error, QStringView fallbackKey);

// The initial on a disc of its colour.
class AccountAvatar : public QWidget {
    Q_OBJECT
public:
    AccountAvatar(const QString& initial, const ui::AdaptiveColor& color, double size, QWidget* parent = nullptr);
    QString initial() const { return m_initial; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initial;
    ui::AdaptiveColor m_color;
    double m_size;
};

// A failure line in the danger colour.
class AccountErrorText : public ui::ThemedLabel {
    Q_OBJECT
public:
    explicit AccountErrorText(const QString& text = {}, QWidget* parent = nullptr);
};

// A labelled field row of an account sheet; the field is right-aligned and borderless.
class AccountFieldRow : public QWidget {
    Q_OBJECT
public:
    AccountFieldRow(const QString& label, const QString& prompt, bool secure, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QString text() const { return m_field->text(); }

private:
    QLineEdit* m_field;
};

// The frame of every account sheet: cancel, the title, the save button (or an empty square when
// the sheet has no save), and the scrolling body.
class AccountEntrySheet : public ui::EntrySheet {
    Q_OBJECT
public:
    AccountEntrySheet(QWidget* parent, double width, double maxHeight, const QString& title, bool hasSubmit = true);
    void setTitle(const QString& title);
    // Return in one of these fields moves the focus to the next one shown; in the last one shown
    // it submits the sheet (when the sheet can be submitted; otherwise nothing happens).
    void setReturnOrder(const QList<QLineEdit*>& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ui::EntrySheetTitle> m_title;
    QList<QPointer<QLineEdit>> m_returnOrder;
};

}  // namespace pennrook::settings
