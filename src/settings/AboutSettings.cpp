/*
 * Builds the about page and the sheet for writing to support. The page's rows lead out through
 * openLink(), which hands a valid URL to one process-wide opener, or into contactSupport(), which
 * picks the sheet or a mail message by the sign-in state. In the sheet, refresh() copies the kind,
 * the sending flag and the last error to the widgets, while send() passes the message to
 * HouseholdActions and has the sheet close after its confirmation.
 */
#include "settings/AboutSettings.h"

#include "ui/PlainText.h"
#include "platform/AppConfig.h"
#include "settings/SettingsKit.h"
#include "ui/page/ShellKit.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/entry/EntryFields.h"
#include "locale/Localize.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using app::SupportKind;
using locale::localize;

namespace {

// One function object for the process, returned by reference so that setLinkOpener() can replace
// it. It starts out as the system opener.
std::function<void(const QUrl&)>& linkOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

}  // namespace

QString versionText(const platform::AppVersionInfo& info)
{
    // An empty string counts as missing. Version 2.3 with build 145 gives "2.3 (145)", and no
    // version with build 145 gives "1.0 (145)".
    const QString version = info.shortVersion && !info.shortVersion->isEmpty() ? *info.shortVersion : QStringLiteral("1.0");
    if (info.buildNumber && !info.buildNumber->isEmpty()) return version + QStringLiteral(" (") + *info.buildNumber + u')';
    return version;
}

QUrl siteLink(const QString& path)
{
    QUrl url = platform::AppConfig::websiteOrigin();
    // This replaces whatever path the origin has. The path must start with a slash, because QUrl
    // treats a host followed by a relative path as invalid, and openLink() drops invalid URLs.
    url.setPath(path);
    return url;
}

QUrl supportMailLink(const QString& subject)
{
    // Encoding turns "Pennrook issue report" into "Pennrook%20issue%20report" and also covers &
    // and #, which would otherwise end the subject. The result is plain ASCII, so Latin-1 reads it
    // without loss.
    return QUrl(QStringLiteral("mailto:") + platform::AppConfig::supportEmail() + QStringLiteral("?subject=")
                + QString::fromLatin1(QUrl::toPercentEncoding(subject)));
}

QString title(SupportKind kind)
{
    return localize(kind == SupportKind::feature ? u"account.requestFeature" : u"account.reportIssue");
}

QString placeholder(SupportKind kind)
{
    return localize(kind == SupportKind::feature ? u"account.requestFeaturePlaceholder" : u"account.reportIssuePlaceholder");
}

// ---- Compose sheet -------------------------------------------------------------------------------

SupportComposeSheet::SupportComposeSheet(app::HouseholdActions& model, SupportKind kind, QWidget* parent)
    : AccountEntrySheet(parent, 560, 700, {}), m_model(model), m_kind(kind)
{
    setObjectName(QStringLiteral("supportComposeSheet"));
    m_switch = new ui::EntrySheetSwitch({{QVariant::fromValue(int(SupportKind::issue)), title(SupportKind::issue), {}},
                                         {QVariant::fromValue(int(SupportKind::feature)), title(SupportKind::feature), {}}},
                                        QVariant::fromValue(int(kind)), false, true);
    m_switch->setObjectName(QStringLiteral("supportKindSwitch"));
    connect(m_switch, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& value) { setKind(SupportKind(value.toInt())); });
    setCenter(m_switch);
    setSaveLabel(localize(u"account.supportComposeSubmit"));
    m_editor = new ui::MessageField;
    m_editor->setObjectName(QStringLiteral("supportMessage"));
    m_editor->setFont(ui::kitFont(T::typeSize::body));
    m_editor->setFixedHeight(T::settings::supportEditorHeight);
    m_editor->setFrameShape(QFrame::NoFrame);
    // refresh() also writes to m_errorText, which is created further down, so no text may be put
    // in the editor before then.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    addContent(m_editor);
    m_errorText = new AccountErrorText;
    m_errorText->setObjectName(QStringLiteral("supportError"));
    m_errorText->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    addContent(m_errorText);
    connect(this, &ui::EntrySheet::saveRequested, this, [this] { send(); });
    m_editor->setFocus();
    refresh();
}

// Used by the switch and by callers, so the selection is written back to cover the second case.
// The typed message stays; only the placeholder and the accessible name follow the kind.
void SupportComposeSheet::setKind(SupportKind kind)
{
    m_kind = kind;
    m_switch->setSelection(QVariant::fromValue(int(kind)));
    refresh();
}

// A message of nothing but spaces and line breaks cannot be sent. The trimming is for this test
// alone: send() passes the text as typed.
bool SupportComposeSheet::canSend() const { return !m_editor->toPlainText().trimmed().isEmpty(); }

QString SupportComposeSheet::placeholderShown() const { return m_editor->placeholderText(); }

// Brings the widgets in line with the fields and the current text. Code that changes m_kind,
// m_isSending or m_error has to call it afterwards, or the sheet goes on showing the old state.
void SupportComposeSheet::refresh()
{
    // The placeholder shows only while the message is exactly empty (spaces hide it).
    m_editor->setPlaceholderText(placeholder(m_kind));
    m_editor->setAccessibleName(title(m_kind));
    setCanSave(canSend());
    setSaving(m_isSending);
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
}

QCoro::Task<> SupportComposeSheet::send()
{
    if (m_isSending) co_return;
    QPointer<SupportComposeSheet> self(this);
    m_error.reset();
    m_isSending = true;
    refresh();
    auto sent = co_await m_model.sendFeedback(m_editor->toPlainText(), m_kind);
    // The sheet may have been closed and deleted during the wait, so this check must come before
    // any member is touched.
    if (!self) co_return;
    m_isSending = false;
    if (sent) {
        auto* alert = new QMessageBox(this);
        alert->setObjectName(QStringLiteral("supportSentAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setTextFormat(Qt::PlainText);
        alert->setText(localize(u"account.supportComposeSent"));
        alert->addButton(ui::withoutMnemonics(localize(u"common.ok")), QMessageBox::AcceptRole);
        // The sheet closes only after the confirmation is dismissed. open() does not block, so the
        // refresh() below runs while the alert is still showing, and m_alert becomes null when the
        // alert deletes itself.
        connect(alert, &QMessageBox::finished, this, [this] { accept(); });
        m_alert = alert;
        alert->open();
    } else {
        // The editor is left as it was, so the user can try again; the next attempt clears this
        // error first.
        m_error = accountFailureText(sent.error(), u"account.supportComposeConnError");
    }
    refresh();
}

// ---- Page ----------------------------------------------------------------------------------------

void AboutSettings::setLinkOpener(std::function<void(const QUrl&)> opener) { linkOpener() = std::move(opener); }

void AboutSettings::openLink(const QUrl& url)
{
    if (url.isValid() && linkOpener()) linkOpener()(url);
}

AboutSettings::AboutSettings(app::SessionState& session, app::HouseholdActions& household, QWidget* parent)
    : QWidget(parent), m_session(session), m_household(household)
{
    setObjectName(QStringLiteral("aboutSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* page = new SettingsPage(localize(u"account.appIconRow"));

    auto* card = new SettingsCard(20);
    auto* icon = new QLabel;
    icon->setPixmap(features::appIcon(ui::PaintContext::current()).pixmap(72, 72));
    card->column()->addWidget(icon, 0, Qt::AlignHCenter);
    auto* name = new ui::ThemedLabel(localize(u"notifications.brand"), T::typeSize::title, ui::FontWeight::bold, T::inkPrimary(), ui::TextLines::single);
    name->setAlignment(Qt::AlignHCenter);
    card->column()->addWidget(name);
    auto* version = new ui::ThemedLabel(localize(u"account.appVersion", {{u"version", versionText(platform::AppVersionInfo::current())}}),
                                     T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(), ui::TextLines::single);
    version->setObjectName(QStringLiteral("versionLine"));
    version->setAlignment(Qt::AlignHCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->column()->addWidget(version);
    page->addWidget(card);

    const auto& palette = T::chartPalette();
    // Builds a row for either block. The page is the connection's context, so the action cannot
    // run after the page is destroyed. The colour indexes below go up to 7, so the palette needs
    // at least eight entries.
    const auto linkRow = [this](const QString& objectName, const char16_t* key, const char* symbol,
                                const ui::AdaptiveColor& color, const char* trailingSymbol, std::function<void()> action) {
        auto* row = new SettingsRow({.title = localize(key),
                                     .icon = QString::fromLatin1(symbol),
                                     .color = color,
                                     .trailing = new SettingsChevron(QString::fromLatin1(trailingSymbol)),
                                     .clickable = true});
        row->setObjectName(objectName);
        connect(row, &SettingsRow::clicked, this, std::move(action));
        return row;
    };
    auto* legal = new SettingsBlock(localize(u"account.legal"));
    // The address is built on the click, and openLink() looks up the opener then too, so one set
    // after the page was built still applies.
    legal->addRow(linkRow(QStringLiteral("privacyRow"), u"account.privacyPolicy", "lock.fill", palette.at(0),
                          "arrow.up.forward", [] { openLink(siteLink(QStringLiteral("/privacy"))); }));
    legal->addRow(linkRow(QStringLiteral("securityPolicyRow"), u"account.securityPolicy", "shield.fill", palette.at(2),
                          "arrow.up.forward", [] { openLink(siteLink(QStringLiteral("/security"))); }));
    legal->addRow(linkRow(QStringLiteral("termsRow"), u"account.termsOfUse", "doc.text.fill", palette.at(6),
                          "arrow.up.forward", [] { openLink(siteLink(QStringLiteral("/terms"))); }));
    page->addWidget(legal);

    auto* support = new SettingsBlock(localize(u"account.supportFeedback"));
    // The English subject matters only for the mail route; the sheet is given just the kind.
    support->addRow(linkRow(QStringLiteral("requestFeatureRow"), u"account.requestFeature", "lightbulb.fill",
                            palette.at(3), "chevron.forward",
                            [this] { contactSupport(SupportKind::feature, QStringLiteral("Pennrook feature request")); }));
    support->addRow(linkRow(QStringLiteral("reportIssueRow"), u"account.reportIssue", "exclamationmark.bubble.fill",
                            palette.at(7), "chevron.forward",
                            [this] { contactSupport(SupportKind::issue, QStringLiteral("Pennrook issue report")); }));
    page->addWidget(support);
    column->addWidget(page);
}

void AboutSettings::contactSupport(SupportKind kind, const QString& subject)
{
    // Read on each click, so the route follows the current state: signed in gives the sheet,
    // signed out a mail message. While a sheet is open further clicks do nothing, even for the
    // other kind; once it is deleted the QPointer is null and a new one can open.
    if (m_session.signedInAccount()) {
        if (m_composer) return;
        auto* sheet = new SupportComposeSheet(m_household, kind, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        m_composer = sheet;
        sheet->present();
        return;
    }
    openLink(supportMailLink(subject));
}

}  // namespace pennrook::settings

#include "moc_AboutSettings.cpp"
