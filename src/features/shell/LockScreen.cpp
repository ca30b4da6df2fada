/*
 * Shows the locked state and passes the user's choices to the lock and the sign-in. Appearing or
 * clicking Unlock leads through unlock() to a coroutine that waits on the lock. The answer does
 * not come back through that coroutine: the lock's signals call refresh(), which reads the prompt
 * state and the error again and updates the button, spinner, message and keyboard focus. Texts are
 * set in retranslate(), which ends in refresh().
 */
#include "features/shell/LockScreen.h"

#include "ui/KitPainter.h"
#include "ui/page/ShellKit.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KeyboardReach.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Shell.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::PaintContext;

namespace {

// Looked up at paint time, so a new accent colour needs no more than a repaint.
QColor accent(const PaintContext& ctx) { return ctx.color(ui::AccentStore::shared().color()); }

// The lock symbol on a soft accent tile.
class LockSymbol : public QWidget {
public:
    explicit LockSymbol(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(T::shell::lockSymbolSide, T::shell::lockSymbolSide);
        ui::followTheme(this);
        connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const PaintContext ctx = PaintContext::current(this);
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::shell::lockTileRadius),
                            ui::withOpacity(accent(ctx), T::shell::lockTileTintOpacity));
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("lock.fill"), ui::scaledSize(T::shell::lockSymbolSize), FontWeight::semibold,
                        accent(ctx));
    }
};

// A button that is only its text: semibold, in the secondary ink.
class LockTextButton : public ui::KitButton {
public:
    LockTextButton(const QString& title, QWidget* parent) : ui::KitButton(parent)
    {
        setTitle(title);
        setCursor(Qt::PointingHandCursor);
    }
    // sizeHint() measures the text, so the layout has to be told when the title changes, for
    // instance to a longer one in another language.
    void setTitle(const QString& title)
    {
        setPlainText(title);
        setLabel(title);
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        // Must be the same font as in paintButton(), or the text would not fit the size asked for
        // here.
        const QFontMetricsF metrics(ui::kitFont(T::shell::lockButtonTextSize, FontWeight::semibold));
        // Rounded up before the margin is added: a text 61.3 wide and 17.2 high asks for 74 by 26.
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 12, int(std::ceil(metrics.height())) + 8};
    }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        painter.setFont(ui::kitFont(T::shell::lockButtonTextSize, FontWeight::semibold));
        QColor ink = ctx.color(T::inkSecondary());
        if (isDown()) ink = ui::withOpacity(ink, 0.72);
        painter.setPen(ink);
        ui::paint::drawTextAsWritten(painter, rect(), int(Qt::AlignCenter), text());
    }
    double shapeRadius() const override { return T::shell::lockButtonRadius; }
};

}  // namespace

// Both references are kept, so the sign-in and the lock must outlive the screen. The labels and
// buttons start empty and get their texts from retranslate() at the end.
LockScreen::LockScreen(app::SignIn& signIn, app::AppLockControl& lock, QWidget* parent)
    : QWidget(parent), m_signIn(signIn), m_lock(lock)
{
    setObjectName(QStringLiteral("lockScreen"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(T::spacing::block);
    // This stretch and the equal one at the bottom keep the column centred vertically.
    column->addStretch(1);

    m_symbol = new LockSymbol(this);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);

    m_title = new ui::ThemedLabel({}, 24, FontWeight::bold, T::inkPrimary(), this);
    m_title->setObjectName(QStringLiteral("lockTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addSpacing(T::spacing::xs);
    column->addWidget(m_title, 0, Qt::AlignHCenter);

    m_unlock = new ui::PNCapsuleButton({}, {ui::PNCapsuleButtonStyle::Kind::accent, false, false}, this);
    m_unlock->setObjectName(QStringLiteral("unlockButton"));
    connect(m_unlock, &ui::KitButton::clicked, this, &LockScreen::unlock);
    column->addSpacing(T::spacing::s);
    column->addWidget(m_unlock, 0, Qt::AlignHCenter);

    m_progress = new ProgressSpinner(18, this);
    m_progress->setObjectName(QStringLiteral("unlockProgress"));
    column->addWidget(m_progress, 0, Qt::AlignHCenter);

    // The failure text is the lock's own localised message: plain text, never markup.
    m_error = new ui::ThemedLabel({}, 13, FontWeight::regular, T::inkSecondary(), this);
    m_error->setObjectName(QStringLiteral("unlockError"));
    m_error->setAlignment(Qt::AlignCenter);
    // A long message wraps within the maximum width instead of widening the column.
    m_error->setWordWrap(true);
    m_error->setMaximumWidth(T::shell::lockErrorMaxWidth);
    column->addWidget(m_error, 0, Qt::AlignHCenter);

    m_signOut = new LockTextButton({}, this);
    m_signOut->setObjectName(QStringLiteral("lockSignOut"));
    connect(m_signOut, &ui::KitButton::clicked, this, &LockScreen::signOut);
    column->addSpacing(T::spacing::xs);
    column->addWidget(m_signOut, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(&m_lock, &app::AppLockControl::authenticatingChanged, this, &LockScreen::refresh);
    connect(&m_lock, &app::AppLockControl::errorMessageChanged, this, &LockScreen::refresh);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this,
            &LockScreen::retranslate);
    ui::followTheme(this);
    // Coming up, the keys go to Unlock; while the owner is asked, to the screen itself, so that
    // they never fall to Sign Out, where a Return meant for Unlock would sign the user out.
    ui::setKeysHome(this, [this]() -> QWidget* { return m_unlock->isEnabled() ? m_unlock : static_cast<QWidget*>(this); });
    retranslate();
}

// Asks isHidden() and not isVisible(): the latter is also false while the whole window is off
// screen, and the message would then seem to be missing.
QString LockScreen::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void LockScreen::retranslate()
{
    m_title->setText(locale::localize(u"account.lockedTitle"));
    m_unlock->setTitle(locale::localize(u"account.unlock"));
    // The member has the base type, but the constructor always stores a LockTextButton in it.
    // Another kind of button there would make this cast invalid.
    static_cast<LockTextButton*>(m_signOut)->setTitle(locale::localize(u"account.signOut"));
    refresh();
}

// The order of the steps matters. Focus leaves Unlock before it is disabled, because Qt moves the
// focus of a disabled widget on to the next one, which could be Sign Out. It returns only after
// Unlock is enabled, because a disabled widget cannot take it.
void LockScreen::refresh()
{
    const bool authenticating = m_lock.authenticating();
    // Unlock keeps the keys through its prompt: they wait on the screen and come back after it.
    if (authenticating && window()->focusWidget() == m_unlock) setFocus(Qt::OtherFocusReason);
    m_unlock->setEnabled(!authenticating);
    // Focus is brought back only from the screen itself, so a user who has moved to another
    // control stays there.
    if (!authenticating && window()->focusWidget() == this) m_unlock->setFocus(Qt::OtherFocusReason);
    m_progress->setVisible(authenticating);
    const auto& message = m_lock.errorMessage();
    m_error->setText(message.value_or(QString()));
    m_error->setVisible(message.has_value());
}

void LockScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each appearance asks once; a prompt already up is not asked for again.
    unlock();
}

void LockScreen::unlock()
{
    // Covers repeated clicks while a prompt is up, and a show event that arrives when the lock is
    // already open.
    if (m_lock.authenticating() || !m_lock.isLocked()) return;
    unlockIn(QPointer<app::AppLockControl>(&m_lock));
}

// Static, with a guarded pointer to the lock and nothing of the screen: a successful unlock can
// take the screen away while this is still waiting.
QCoro::Task<> LockScreen::unlockIn(QPointer<app::AppLockControl> lock)
{
    if (!lock) co_return;
    co_await lock->unlock();
}

void LockScreen::signOut()
{
    m_signIn.signOut();
}

void LockScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::features

#include "moc_LockScreen.cpp"
