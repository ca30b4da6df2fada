/*
 * Builds the Security page from two switch groups and keeps them in step with the lock, the stored
 * preference and the demo state. The controls hold no truth of their own: a click starts a change,
 * and refresh() then reads the result back from where it is stored. Signals from the lock, the
 * events object and the language store lead to that same refresh(), directly or through
 * retranslate(). Changing the lock is asynchronous, so m_changing blocks a second request until
 * the first has ended.
 */
#include "settings/SecuritySettings.h"

#include "ui/KitPainter.h"
#include "ui/page/ShellKit.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::PaintContext;

namespace {

// "Lock now": a row of the group, its symbol and title in the accent colour.
class AccentRowButton : public ui::KitButton {
public:
    AccentRowButton(QString systemImage, QWidget* parent) : ui::KitButton(parent), m_systemImage(std::move(systemImage))
    {
        setMinimumHeight(T::settings::accentRowMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The colour is looked up in paintButton, so a new accent needs only a repaint.
        connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, [this] { update(); });
    }
    void setTitle(const QString& title)
    {
        setPlainText(title);
        setLabel(title);
    }
    QSize sizeHint() const override { return {240, 52}; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        QColor ink = ctx.color(ui::AccentStore::shared().color());
        // Disabled is tested before pressed, so a disabled row looks the same whether or not it is
        // held down.
        if (!isEnabled()) ink = ui::withOpacity(ink, 0.45);
        else if (isDown()) ink = ui::withOpacity(ink, 0.72);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The two layouts mirror each other. At a width of 240 the symbol spans 16 to 40 and the
        // text 52 to 224; right to left, the symbol spans 200 to 224 and the text 16 to 188.
        // Changing the 16, 24 or 52 here means changing the text box below too.
        const QRectF symbol(rtl ? width() - 16 - 24 : 16, (height() - 24) / 2.0, 24, 24);
        ui::paintSymbol(painter, symbol, m_systemImage, ui::scaledSize(15), FontWeight::medium, ink);
        painter.setFont(ui::kitFont(T::typeSize::body));
        painter.setPen(ink);
        const QRectF textBox = rtl ? QRectF(16, 0, width() - 16 - 52, height()) : QRectF(52, 0, width() - 52 - 16, height());
        ui::paint::drawTextAsWritten(painter, textBox, int(Qt::AlignVCenter | Qt::AlignLeading), text());
    }
    double shapeRadius() const override { return T::settings::accentRowRadius; }

private:
    QString m_systemImage;
};

}  // namespace

SecuritySettings::SecuritySettings(app::SessionState& session, app::AppEvents& events, app::AppLockControl& lock,
                                   app::CardDetailsKeeper& details, platform::UserDefaults& defaults,
                                   QWidget* parent)
    : QWidget(parent), m_session(session), m_lock(lock), m_details(details), m_defaults(defaults)
{
    setObjectName(QStringLiteral("securitySettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::page, T::spacing::xxxl, T::spacing::page, T::spacing::xxxl);
    column->setSpacing(T::spacing::ml);

    // Created without text; retranslate() fills it at the end of the constructor and again after
    // each language change.
    m_title = new ui::ThemedLabel({}, 22, FontWeight::bold, T::inkPrimary(), this);
    column->addWidget(m_title);
    column->addSpacing(T::spacing::s);

    auto* lockGroup = new ui::EntryGroup(std::nullopt, this);
    m_lockRow = new ui::EntryToggleRow(locale::localize(u"mac.lockTitle"), {}, QStringLiteral("lock.fill"), lockGroup);
    m_lockRow->setObjectName(QStringLiteral("lockToggleRow"));
    lockGroup->addRow(m_lockRow);
    auto* lockNow = new AccentRowButton(QStringLiteral("lock.rotation"), lockGroup);
    lockNow->setObjectName(QStringLiteral("lockNowRow"));
    m_lockNow = lockNow;
    lockGroup->addRow(m_lockNow);
    column->addWidget(lockGroup);
    m_lockHint = new ui::EntryHint({}, Qt::AlignLeading, this);
    column->addWidget(m_lockHint);
    // The lock's own localised failure: plain text.
    m_error = new ui::ThemedLabel({}, 12.5, FontWeight::regular, T::negative(), this);
    m_error->setObjectName(QStringLiteral("lockError"));
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    column->addSpacing(T::spacing::ml);

    auto* detailsGroup = new ui::EntryGroup(std::nullopt, this);
    m_detailsRow =
        new ui::EntryToggleRow(locale::localize(u"cardDetails.title"), {}, QStringLiteral("creditcard.fill"), detailsGroup);
    m_detailsRow->setObjectName(QStringLiteral("cardDetailsToggleRow"));
    detailsGroup->addRow(m_detailsRow);
    column->addWidget(detailsGroup);
    m_detailsHint = new ui::EntryHint({}, Qt::AlignLeading, this);
    column->addWidget(m_detailsHint);
    column->addStretch(1);

    // A click asks for the change; the switch keeps showing what is stored until it took effect.
    connect(m_lockRow->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
        // The click has already flipped the switch, so the stored value is put back first. This
        // also covers a request that requestLockEnabled ignores, since that path returns without a
        // refresh.
        m_lockRow->setOn(m_lock.enabled());
        requestLockEnabled(on);
    });
    connect(m_lockNow, &QAbstractButton::clicked, this, [this] { m_session.applyLockState(); });
    connect(m_detailsRow->toggle(), &QAbstractButton::clicked, this, [this](bool on) { setDetailsEnabled(on); });

    connect(&m_lock, &app::AppLockControl::enabledChanged, this, &SecuritySettings::refresh);
    connect(&m_lock, &app::AppLockControl::errorMessageChanged, this, &SecuritySettings::refresh);
    connect(&events, &app::AppEvents::isDemoChanged, this, &SecuritySettings::refresh);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this,
            &SecuritySettings::retranslate);
    ui::followTheme(this);
    // Must come last: it writes to the labels and, through refresh(), to both rows, so all of them
    // have to exist by now.
    retranslate();
}

// isHidden() tells whether refresh() hid the label itself, so the text is also reported while the
// window is not on screen.
QString SecuritySettings::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void SecuritySettings::retranslate()
{
    m_title->setText(locale::localize(u"account.security"));
    // The member is declared as the base button type, so this cast relies on the constructor
    // having stored an AccentRowButton in it.
    static_cast<AccentRowButton*>(m_lockNow)->setTitle(locale::localize(u"mac.lockNow"));
    m_lockHint->setText(locale::localize(u"mac.lockHint"));
    m_detailsHint->setText(locale::localize(u"mac.cardDetailsHint"));
    refresh();
}

// Safe to repeat at any time, because it only copies current state into the controls and starts no
// change.
void SecuritySettings::refresh()
{
    const bool demo = m_session.isDemo();
    m_lockRow->setOn(m_lock.enabled());
    m_lockRow->setEnabled(!m_changing && !demo);
    m_lockNow->setVisible(m_lock.enabled());
    m_lockNow->setEnabled(!demo);
    const auto& message = m_lock.errorMessage();
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
    // A preference that was never written counts as off.
    m_detailsRow->setOn(m_defaults.boolValue(app::CardDetailsKeeper::kEnabledKey).value_or(false));
    m_detailsRow->setEnabled(!demo);
}

void SecuritySettings::requestLockEnabled(bool on)
{
    // Repeats the row's disabled state as a guard, because this method is public and can be called
    // without a click.
    if (m_changing || m_session.isDemo()) return;
    changeLock(QPointer<SecuritySettings>(this), on);
}

// Static and given a QPointer because the page can be destroyed while the coroutine is suspended.
// Nothing of the page may be touched after the co_await until the pointer has been checked.
QCoro::Task<> SecuritySettings::changeLock(QPointer<SecuritySettings> page, bool on)
{
    page->m_changing = true;
    page->refresh();
    QPointer<app::AppLockControl> lock(&page->m_lock);
    co_await lock->setEnabled(on);
    if (!page) co_return;
    page->m_changing = false;
    // Runs whether the change succeeded or not. If the lock was off and stayed off, the switch
    // still shows off and merely becomes usable again.
    page->refresh();
}

void SecuritySettings::setDetailsEnabled(bool on)
{
    // Demonstration mode deletes nothing, whatever changes the preference.
    m_details.setFeatureEnabled(m_defaults, on, m_session.isDemo());
    // Shows the value now in the preferences rather than the one requested.
    refresh();
}

void SecuritySettings::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::settings

#include "moc_SecuritySettings.cpp"
