#pragma once

#include "interface/AccountRecords.h"
#include "interface/AccountActions.h"
#include "interface/SessionState.h"
#include "platform/AppVersion.h"
#include "settings/AccountComponents.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

#include <QtWidgets/QMessageBox>
class QPlainTextEdit;

namespace pennrook::ui {
class EntrySheetSwitch;
}

namespace pennrook::settings {

// "x (build)", "x" without a build number, "1.0" without a version.
QString versionText(const platform::AppVersionInfo& info);
// The product's web page at `path` (the site's origin is a setting of the build).
QUrl siteLink(const QString& path);
// A new mail message to the support address with the subject, percent-encoded.
QUrl supportMailLink(const QString& subject);
QString title(app::SupportKind kind);
QString placeholder(app::SupportKind kind);

// Writes a feature request or an issue report to the product's server.
class SupportComposeSheet : public AccountEntrySheet {
    Q_OBJECT
public:
    SupportComposeSheet(app::HouseholdActions& model, app::SupportKind kind, QWidget* parent = nullptr);
    app::SupportKind kind() const { return m_kind; }
    void setKind(app::SupportKind kind);
    QPlainTextEdit* editor() const { return m_editor; }
    bool canSend() const;
    QMessageBox* sentAlert() const { return m_alert; }
    QString placeholderShown() const;

private:
    QCoro::Task<> send();
    void refresh();

    app::HouseholdActions& m_model;
    app::SupportKind m_kind;
    ui::EntrySheetSwitch* m_switch;
    QPlainTextEdit* m_editor;
    AccountErrorText* m_errorText;
    std::optional<QString> m_error;
    QPointer<QMessageBox> m_alert;
    bool m_isSending = false;
};

// The about section: the product, its version, the legal pages and the way to write to support.
class AboutSettings : public QWidget {
    Q_OBJECT
public:
    AboutSettings(app::SessionState& session, app::HouseholdActions& household, QWidget* parent = nullptr);

    // How links leave the application (tests record them instead of opening a browser).
    static void setLinkOpener(std::function<void(const QUrl&)> opener);
    static void openLink(const QUrl& url);

    void contactSupport(app::SupportKind kind, const QString& subject);
    SupportComposeSheet* composer() const { return m_composer; }

private:
    app::SessionState& m_session;
    app::HouseholdActions& m_household;
    QPointer<SupportComposeSheet> m_composer;
};

}  // namespace pennrook::settings
