#include "settings/AccountSettings.h"

#include "interface/SignIn.h"
#include "settings/AccountComponents.h"
#include "settings/AccountSheets.h"
#include "settings/SettingsKit.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "locale/Localize.h"
#include "ui/tokens/Settings.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

class SymbolView : public QWidget {
public:
    SymbolView(QString name, double points, const ui::AdaptiveColor& color, QWidget* parent = nullptr)
        : QWidget(parent), m_name(std::move(name)), m_points(points), m_color(color)
    {
        const int side = int(std::ceil(ui::symbolBoxSize(ui::scaledSize(points))));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::paintSymbol(painter, QRectF(rect()), m_name, ui::scaledSize(m_points), ui::FontWeight::regular,
                        ui::PaintContext::current(this).color(m_color));
    }

private:
    QString m_name;
    double m_points;
    ui::AdaptiveColor m_color;
};

}  // namespace

AccountSettings::AccountSettings(app::AppEvents& events, app::SessionState& session,
                                 app::SessionControl& sessionControl, app::AccountActions& account, QWidget* parent)
    : QWidget(parent), m_events(events), m_session(session), m_sessionControl(sessionControl), m_account(account)
{
    setObjectName(QStringLiteral("accountSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto queue = [this] { QTimer::singleShot(0, this, [this] { build(); }); };
    connect(&m_events, &app::AppEvents::accountChanged, this, queue);
    connect(&m_events, &app::AppEvents::isDemoChanged, this, queue);
    build();
}

void AccountSettings::build()
{
    auto* page = new SettingsPage(localize(u"nav.account"));
    const auto account = m_session.signedInAccount();
    const ui::AdaptiveColor accent = ui::AccentStore::shared().color();
    if (!account) {
        auto* card = new SettingsCard(28);
        card->setObjectName(QStringLiteral("signedOutCard"));
        // The texts span the card and centre their lines: a wrapping text aligned as a whole would
        // be measured at the card's width and drawn narrower, losing its last line.
        card->column()->addWidget(new SymbolView(QStringLiteral("person.crop.circle"), 34, T::inkTertiary()), 0,
                                  Qt::AlignHCenter);
        auto* title = new ui::ThemedLabel(localize(m_session.isDemo() ? u"mac.demoData" : u"nav.account"), T::typeSize::headline,
                                       ui::FontWeight::semibold, T::inkPrimary(), ui::TextLines::single);
        title->setObjectName(QStringLiteral("signedOutTitle"));
        title->setAlignment(Qt::AlignHCenter);
        card->column()->addWidget(title);
        const QString message = m_session.isDemo()
                                    ? localize(u"mac.showingDemoDataNothingSigned")
                                    : locale::joinSentences(localize(u"mac.notSigned"), localize(u"mac.signFromPennrookWindow"));
        auto* text = new ui::ThemedLabel(message, T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped);
        text->setObjectName(QStringLiteral("signedOutMessage"));
        text->setAlignment(Qt::AlignHCenter);
        card->column()->addWidget(text);
        page->addWidget(card);
    } else {
        auto* header = new SettingsCard(18);
        auto* line = new QHBoxLayout;
        line->setSpacing(T::spacing::xl);
        line->addWidget(new AccountAvatar(accountInitial(*account), accent, 56));
        auto* names = new QVBoxLayout;
        names->setSpacing(T::settings::textSpacing);
        auto* handle = new ui::ThemedLabel(QStringLiteral("@") + accountHandle(*account), T::typeSize::headline, ui::FontWeight::semibold,
                                        T::inkPrimary(), ui::TextLines::single);
        handle->setObjectName(QStringLiteral("accountHandle"));
        names->addWidget(handle);
        if (account->email) {
            auto* email = new ui::ThemedLabel(*account->email, T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(), ui::TextLines::single);
            email->setObjectName(QStringLiteral("accountEmail"));
            names->addWidget(email);
        }
        line->addLayout(names, 1);
        header->column()->addLayout(line);
        page->addWidget(header);

        const bool noPassword = account->hasPassword == false;
        auto* rows = new SettingsBlock;
        const auto addRow = [&](const QString& name, const QString& title, QWidget* trailing, Sheet sheet) {
            auto* row = new SettingsRow({.title = title, .color = accent, .trailing = trailing, .clickable = true});
            row->setObjectName(name);
            connect(row, &SettingsRow::clicked, this, [this, sheet] { openSheet(sheet); });
            rows->addRow(row);
            return row;
        };
        addRow(QStringLiteral("editProfileRow"), localize(u"account.editProfileTitle"), new SettingsChevron, Sheet::editProfile);
        if (account->email) {
            auto* trailing = new QWidget;
            auto* box = new QHBoxLayout(trailing);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(new SettingsValue(*account->email));
            box->addWidget(new SettingsChevron);
            addRow(QStringLiteral("emailRow"), localize(u"account.email"), trailing, Sheet::editProfile);
        }
        addRow(QStringLiteral("changePasswordRow"), localize(u"account.changePassword"), new SettingsChevron,
               Sheet::changePassword)
            ->setEnabled(!noPassword);
        addRow(QStringLiteral("sessionsRow"), localize(u"account.activeSessions"), new SettingsChevron, Sheet::sessions);
        if (noPassword) rows->setFooter(new SettingsHint(localize(u"mac.accountApplePasswordNote"), T::inkTertiary()));
        page->addWidget(rows);

        auto* actions = new SettingsGroup;
        actions->setObjectName(QStringLiteral("accountActions"));
        auto* signOutRow = new SettingsRow({.title = localize(u"account.signOut"), .color = accent, .clickable = true});
        signOutRow->setObjectName(QStringLiteral("signOutRow"));
        connect(signOutRow, &SettingsRow::clicked, this, [this] { signOut(); });
        auto* deleteRow = new SettingsRow({.title = localize(u"account.deleteAccount") + QChar(0x2026),
                                           .color = accent,
                                           .titleColor = T::negative(),
                                           .clickable = true});
        deleteRow->setObjectName(QStringLiteral("deleteAccountRow"));
        connect(deleteRow, &SettingsRow::clicked, this, [this] { openSheet(Sheet::deleteAccount); });
        actions->addRow(signOutRow);
        actions->addRow(deleteRow);
        actions->setEnabled(!m_session.isDemo());
        page->addWidget(actions);
    }
    if (m_body) {
        layout()->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = page;
    layout()->addWidget(page);
}

void AccountSettings::openSheet(Sheet sheet)
{
    if (m_sheet) return;
    QDialog* dialog = nullptr;
    switch (sheet) {
    case Sheet::editProfile: dialog = new EditProfileSheet(m_events, m_session, m_sessionControl, m_account, this); break;
    case Sheet::changePassword: dialog = new ChangePasswordSheet(m_account, this); break;
    case Sheet::sessions: dialog = new ActiveSessionsSheet(m_account, this); break;
    case Sheet::deleteAccount: dialog = new DeleteAccountSheet(m_session, m_account, this); break;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = dialog;
    m_sheetKind = sheet;
    connect(dialog, &QDialog::finished, this, [this] { m_sheetKind.reset(); });
    static_cast<ui::EntrySheet*>(dialog)->present();
}

void AccountSettings::signOut()
{
    // At once and without a question: the stored token goes now, the server hears in the background.
    m_sessionControl.signIn().signOut();
}

}  // namespace pennrook::settings

#include "moc_AccountSettings.cpp"
