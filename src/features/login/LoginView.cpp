/*
 * Builds the sign-in form and carries a submit from the button or the Return key to its answer.
 * One set of widgets serves both modes: applyMode shows or hides the sign-up parts and sets the
 * texts that differ, and refresh derives the button, mismatch and error states from the fields and
 * from m_mode, m_working and m_error. submit checks the form, sets the working state and starts
 * the coroutine run, which waits for SignIn and then returns to the view, if it still exists,
 * through finishSuccess or setError.
 */
#include "features/login/LoginView.h"

#include "features/login/FirstStepSheet.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/page/ShellKit.h"
#include "platform/TypedText.h"
#include "interface/SignIn.h"
#include "ui/Accent.h"
#include "ui/RowContent.h"
#include "ui/Surface.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "platform/Graphemes.h"
#include "ui/tokens/Login.h"

#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using locale::localize;
using ui::FontWeight;
using ui::PaintContext;

namespace {

constexpr double kColumnWidth = T::login::columnWidth;
constexpr double kPadding = T::login::padding;

// The rounded box that holds the input rows.
class InputBox : public QWidget {
public:
    explicit InputBox(QWidget* parent) : QWidget(parent) { ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
    }
};

// A frameless text field in the kit's font on whatever lies behind it.
class PlainField : public QLineEdit {
public:
    explicit PlainField(QWidget* parent) : QLineEdit(parent)
    {
        setFrame(false);
        // Turns off the native macOS focus ring, which would be drawn around the bare field inside
        // the rounded box.
        setAttribute(Qt::WA_MacShowFocusRect, false);
        restyle();
        QPointer<PlainField> guard(this);
        // The palette holds colours already resolved for one theme, so they have to be worked out
        // again whenever the theme changes.
        connect(&ui::Theme::shared(), &ui::Theme::changed, this, [guard] {
            if (guard) guard->restyle();
        });
    }

private:
    void restyle()
    {
        setFont(ui::kitFont(T::typeSize::body));
        const PaintContext ctx = PaintContext::current(this);
        QPalette p = palette();
        p.setColor(QPalette::Base, Qt::transparent);
        p.setColor(QPalette::Text, ctx.color(T::inkPrimary()));
        p.setColor(QPalette::PlaceholderText, ctx.color(T::inkTertiary()));
        p.setColor(QPalette::Highlight, ui::withOpacity(ctx.accentFill(), T::field::selectionOpacity));
        p.setColor(QPalette::HighlightedText, ctx.color(T::inkPrimary()));
        setPalette(p);
    }
};

// The primary button: the accent capsule, at half strength while it cannot submit, with a spinner
// in place of its title while working.
class PrimaryButton : public ui::KitButton {
public:
    explicit PrimaryButton(QWidget* parent) : ui::KitButton(parent), m_spinner(new ProgressSpinner(18, this))
    {
        setFixedHeight(int(T::capsuleButton::height));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_spinner->setColor(Qt::white);
        m_spinner->hide();
    }
    void setTitle(const QString& title)
    {
        setPlainText(title);
        setLabel(title);
        update();
    }
    void setWorking(bool working)
    {
        // The flag steers painting while the spinner is a child widget, so both are switched
        // together; otherwise the title and the spinner could show at once.
        m_working = working;
        m_spinner->setVisible(working);
        update();
    }
    void setCanSubmit(bool can)
    {
        m_canSubmit = can;
        update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ui::KitButton::resizeEvent(event);
        // Keeps the spinner in the middle by hand, as it is a plain child outside any layout. For
        // a button 300 wide and a spinner 18 wide, x is (300 - 18) / 2 = 141.
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        const ui::PNCapsuleButtonStyle style{ui::PNCapsuleButtonStyle::Kind::accent, false, true};
        // Half strength means that the form is incomplete. While working the capsule stays at full
        // strength, although refresh has disabled the button by then. Pressing multiplies the
        // value instead of replacing it.
        double opacity = !m_working && !m_canSubmit ? 0.5 : 1.0;
        if (isDown()) opacity *= T::capsuleButton::pressedOpacity;
        painter.setOpacity(opacity);
        const QRectF r = shapeRect();
        ui::paint::fillPath(painter, ui::paint::capsule(r), style.background(ctx));
        if (m_working) return;  // the title keeps its room; the spinner stands in its place
        ui::paint::drawTextLine(painter, r.adjusted(style.sidePadding(), 0, -style.sidePadding(), 0), text(),
                                ui::kitFont(style.fontSize(), FontWeight::semibold), style.foreground(ctx), Qt::AlignCenter,
                                T::capsuleButton::minimumScale);
    }

private:
    ProgressSpinner* m_spinner;
    bool m_working = false;
    bool m_canSubmit = false;
};

// A plain button of two parts on one line: a question in the tertiary ink and an action word in the
// accent colour; or, with one part, a link in the accent colour.
class TextButton : public ui::KitButton {
public:
    TextButton(double size, QWidget* parent) : ui::KitButton(parent), m_size(size) {}
    void setParts(const QString& lead, const QString& action)
    {
        m_lead = lead;
        m_action = action;
        // The label joins both parts with a space, or is the action alone when there is no lead.
        setLabel(m_lead.isEmpty() ? m_action : m_lead + QLatin1Char(' ') + m_action);
        // The size hint is measured from the parts, so the layout has to ask again; otherwise a
        // longer text would be laid out in the old width.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // Measures the same pieces that paintButton draws, then rounds up and adds 8. A row 103.4
        // wide gives 104 + 8 = 112. The height is 1.6 times the scaled text size: 14.5, if left
        // unscaled, gives 23.2 and so 24.
        const double w = ui::rowContentWidth(pieces(PaintContext::current(this)), 4);
        return {int(std::ceil(w)) + 8, int(std::ceil(ui::scaledSize(m_size) * 1.6))};
    }

protected:
    double shapeRadius() const override { return T::login::textButtonRadius; }
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        if (!isEnabled()) painter.setOpacity(0.5);
        else if (isDown()) painter.setOpacity(T::capsuleButton::pressedOpacity);
        const QList<ui::RowPiece> row = pieces(ctx);
        // The 4 has to be the same here, in the paint call below and in sizeHint, or the row is
        // centred by a width other than the one painted. In a shape 120 wide, a row of 100 starts
        // 10 from the left.
        const double w = ui::rowContentWidth(row, 4);
        const QRectF r = shapeRect();
        ui::paintRowContent(painter, QRectF(r.center().x() - w / 2, r.top(), w, r.height()), row, 4, ctx);
    }

private:
    // Made anew for measuring and for painting, because the colours depend on the context. An
    // empty lead adds no piece, so a plain link is measured without a gap before it.
    QList<ui::RowPiece> pieces(const PaintContext& ctx) const
    {
        QList<ui::RowPiece> row;
        if (!m_lead.isEmpty())
            row.append({ui::RowPiece::Kind::text, m_lead, m_size, FontWeight::regular, ctx.color(T::inkTertiary()), false, 1});
        row.append({ui::RowPiece::Kind::text, m_action, m_size, FontWeight::semibold, ctx.accentFill(), true, 0.8});
        return row;
    }

    double m_size;
    QString m_lead;
    QString m_action;
};

// Puts a caption above its field in a widget of their own, so that applyMode can hide the pair
// with one call. Adding them to the layout moves both from the box they were made in to the row,
// which then owns them.
QWidget* fieldRow(ui::ThemedLabel* caption, QLineEdit* field, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(T::spacing::xl, T::spacing::ml, T::spacing::xl, T::spacing::ml);
    column->setSpacing(T::login::fieldTextSpacing);
    // The field draws its text a little in from its edge; the caption starts there too.
    caption->setContentsMargins(T::spacing::xxs, 0, 0, 0);
    column->addWidget(caption);
    column->addWidget(field);
    return row;
}

}  // namespace

// Creates the widgets of both modes once. The ones for signing up are hidden rather than removed,
// so their texts survive a change of mode. The view keeps a reference to signIn and does not own
// it, so signIn has to outlive the view's use of it.
LoginView::LoginView(app::SignIn& signIn, Mode mode, QWidget* parent)
    : QWidget(parent), m_signIn(signIn), m_mode(mode)
{
    setObjectName(QStringLiteral("loginView"));
    ui::followTheme(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    ui::scrollToContentStops(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the canvas grow to the viewport, which the stretches below need to have room to centre
    // in.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the canvas fills itself, so the page background from paintEvent
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* centre = new QVBoxLayout(canvas);
    centre->setContentsMargins(0, 0, 0, 0);
    // This stretch and its partner below centre the form in a tall window. When the form is taller
    // than the viewport they shrink to nothing and the area scrolls.
    centre->addStretch(1);
    auto* column = new QWidget(canvas);
    // The layout inside takes kPadding off both sides, so the width adds it twice to leave
    // kColumnWidth for the content. A column of 300 with a padding of 20 would be 340 wide here.
    column->setFixedWidth(int(kColumnWidth + 2 * kPadding));
    // Centred between stretches, not by alignment: the column's height is then measured at its
    // own width, and the wrapped texts in it (longer in some languages) never squeeze the fields.
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    middle->addWidget(column);
    middle->addStretch(1);
    centre->addLayout(middle);
    centre->addStretch(1);
    // The canvas was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(canvas);
    canvas->setAutoFillBackground(false);  // setWidget turned it on

    auto* c = new QVBoxLayout(column);
    c->setContentsMargins(int(kPadding), int(kPadding), int(kPadding), int(kPadding));
    c->setSpacing(0);

    auto* icon = new AppIconView(80, column);
    c->addWidget(icon, 0, Qt::AlignHCenter);
    c->addSpacing(T::login::blockSpacing);
    m_title = new ui::ThemedLabel(QString(), T::typeSize::largeTitle, FontWeight::bold, T::inkPrimary(), column);
    m_title->setObjectName(QStringLiteral("login.title"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    c->addWidget(m_title);
    c->addSpacing(T::spacing::s);
    m_subtitle = new ui::ThemedLabel(QString(), T::typeSize::body, FontWeight::regular, T::inkSecondary(), column);
    m_subtitle->setAlignment(Qt::AlignHCenter);
    m_subtitle->setWordWrap(true);
    c->addWidget(m_subtitle);
    c->addSpacing(T::spacing::xxxl);

    auto* box = new InputBox(column);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, T::spacing::xxs, 0, T::spacing::xxs);
    rows->setSpacing(0);
    const auto caption = [box](const QString& text) {
        return new ui::ThemedLabel(text, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), box);
    };
    m_emailCaption = caption(QString());
    m_email = new PlainField(box);
    m_email->setObjectName(QStringLiteral("login.email"));
    rows->addWidget(fieldRow(m_emailCaption, m_email, box));
    // Kept in a member because it has to disappear together with the username row.
    m_dividerUsername = new ui::PNDivider(T::login::dividerInset, T::login::dividerInset, box);
    rows->addWidget(m_dividerUsername);
    m_username = new PlainField(box);
    m_username->setObjectName(QStringLiteral("login.username"));
    m_usernameRow = fieldRow(caption(localize(u"auth.username")), m_username, box);
    rows->addWidget(m_usernameRow);
    // This divider is in both modes. Logging in shows e-mail, divider, password; signing up shows
    // four rows with three dividers, the other two being the ones applyMode hides.
    rows->addWidget(new ui::PNDivider(T::login::dividerInset, T::login::dividerInset, box));
    m_passwordCaption = caption(localize(u"auth.password"));
    m_password = new PlainField(box);
    m_password->setObjectName(QStringLiteral("login.password"));
    m_password->setEchoMode(QLineEdit::Password);
    rows->addWidget(fieldRow(m_passwordCaption, m_password, box));
    m_dividerConfirm = new ui::PNDivider(T::login::dividerInset, T::login::dividerInset, box);
    rows->addWidget(m_dividerConfirm);
    m_confirm = new PlainField(box);
    m_confirm->setObjectName(QStringLiteral("login.confirm"));
    m_confirm->setEchoMode(QLineEdit::Password);
    m_confirmRow = fieldRow(caption(localize(u"auth.confirmPassword")), m_confirm, box);
    rows->addWidget(m_confirmRow);
    c->addWidget(box);

    c->addSpacing(T::spacing::m);
    m_usernameHint = new ui::ThemedLabel(localize(u"auth.usernameHint"), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), column);
    m_usernameHint->setWordWrap(true);
    m_usernameHint->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
    c->addWidget(m_usernameHint);
    m_mismatch = new ui::ThemedLabel(localize(u"auth.passwordsDontMatch"), T::typeSize::subheadline, FontWeight::regular, T::negative(), column);
    m_mismatch->setObjectName(QStringLiteral("login.mismatch"));
    m_mismatch->setContentsMargins(T::spacing::xs, T::spacing::xs, T::spacing::xs, 0);
    c->addWidget(m_mismatch);
    m_errorLine = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::negative(), column);
    m_errorLine->setObjectName(QStringLiteral("login.error"));
    m_errorLine->setWordWrap(true);
    m_errorLine->setContentsMargins(T::spacing::xs, T::spacing::xs, T::spacing::xs, 0);
    c->addWidget(m_errorLine);
    c->addSpacing(T::spacing::xl);

    auto* submit = new PrimaryButton(column);
    submit->setObjectName(QStringLiteral("login.submit"));
    // The header knows the buttons only as QWidget, since their classes are local to this file.
    // The static_casts in applyMode, refresh and setWorking rely on m_submit being a PrimaryButton
    // and on m_link and m_toggle being TextButtons.
    m_submit = submit;
    c->addWidget(submit);
    c->addSpacing(T::login::blockSpacing);

    m_help = new ui::ThemedLabel(localize(u"mac.directLoginHelp"), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), column);
    m_help->setAlignment(Qt::AlignHCenter);
    m_help->setWordWrap(true);
    c->addWidget(m_help);
    auto* link = new TextButton(13, column);
    link->setObjectName(QStringLiteral("login.storeLink"));
    link->setParts({}, localize(u"mac.directOpenAppStore"));
    m_link = link;
    c->addWidget(link, 0, Qt::AlignHCenter);
    c->addSpacing(T::spacing::block);
    auto* toggle = new TextButton(14.5, column);
    toggle->setObjectName(QStringLiteral("login.toggleMode"));
    m_toggle = toggle;
    c->addWidget(toggle, 0, Qt::AlignHCenter);

    connect(submit, &QAbstractButton::clicked, this, &LoginView::submit);
    connect(toggle, &QAbstractButton::clicked, this, &LoginView::toggleMode);
    connect(link, &QAbstractButton::clicked, this, [] { QDesktopServices::openUrl(storePageUrl()); });
    // An edit in one field can change the answer for the whole form, so each of the four runs the
    // full refresh. Changing the password, for one, can settle or cause a mismatch with the
    // confirmation.
    for (QLineEdit* f : {m_email, m_username, m_password, m_confirm})
        connect(f, &QLineEdit::textChanged, this, &LoginView::refresh);
    // Return in any field does what the form's button does once it can; until then it moves on to
    // the next field of the mode.
    for (QLineEdit* f : {m_email, m_username, m_password, m_confirm})
        connect(f, &QLineEdit::returnPressed, this, [this, f] { returnPressedIn(f); });
    ui::setKeysHome(this, [this] { return m_email; });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &LoginView::applyMode);

    // Has to come after the widgets exist, as it writes to them. It also fills the title, subtitle
    // and button texts left empty above and hides what the starting mode does not use.
    applyMode();
}

// Gives the view's own widget, not a copy. The username and confirm fields are returned when
// logging in too, although their rows are hidden then. A value outside the enum gives null.
QLineEdit* LoginView::field(Field f) const
{
    switch (f) {
    case Field::email: return m_email;
    case Field::username: return m_username;
    case Field::password: return m_password;
    case Field::confirm: return m_confirm;
    }
    return nullptr;
}

QUrl LoginView::storePageUrl() { return QUrl(QStringLiteral("https://pennrook.app/iphone")); }

// Can be run again at any moment, as the constructor, toggleMode and a language change do: it sets
// texts and visibility but leaves typed text alone. It ends in refresh because what may be
// submitted depends on the mode.
void LoginView::applyMode()
{
    const bool signUp = m_mode == Mode::signUp;
    m_title->setText(signUp ? localize(u"auth.createAccount") : localize(u"auth.welcomeBack"));
    m_subtitle->setText(signUp ? localize(u"auth.signUpSubtitle") : localize(u"mac.signAccountYouUseYour"));
    m_emailCaption->setText(signUp ? localize(u"auth.email") : localize(u"mac.emailUsername"));
    m_email->setPlaceholderText(localize(u"auth.emailPlaceholder"));
    m_username->setPlaceholderText(localize(u"auth.usernamePlaceholder"));
    // An empty password field asks for the password in words, the repeated one too: a row of dots
    // would read as one the app remembered.
    m_password->setPlaceholderText(signUp ? localize(u"auth.passwordPlaceholderSignup") : localize(u"auth.passwordPlaceholderLogIn"));
    m_confirm->setPlaceholderText(localize(u"auth.confirmPasswordPlaceholder"));
    // Each row is switched along with its divider; a divider left behind would sit directly
    // against the next one or at the bottom of the box.
    m_usernameRow->setVisible(signUp);
    m_dividerUsername->setVisible(signUp);
    m_confirmRow->setVisible(signUp);
    m_dividerConfirm->setVisible(signUp);
    m_usernameHint->setVisible(signUp);
    m_usernameHint->setText(localize(u"auth.usernameHint"));
    m_mismatch->setText(localize(u"auth.passwordsDontMatch"));
    m_help->setText(localize(u"mac.directLoginHelp"));
    static_cast<TextButton*>(m_link)->setParts({}, localize(u"mac.directOpenAppStore"));
    static_cast<PrimaryButton*>(m_submit)->setTitle(signUp ? localize(u"auth.createAccountButton") : localize(u"auth.logIn"));
    static_cast<TextButton*>(m_toggle)->setParts(signUp ? localize(u"auth.alreadyHaveAccount") : localize(u"auth.noAccountYet"),
                                                 signUp ? localize(u"auth.logIn") : localize(u"auth.signUp"));
    refresh();
}

// The length rule applies only to a new password: one of 7 characters passes when logging in and
// fails when signing up. The confirmation only has to be present here, so a mismatch leaves the
// button enabled and is turned down by submit.
bool LoginView::canSubmit() const
{
    if (m_mode == Mode::login) return !m_email->text().isEmpty() && !m_password->text().isEmpty();
    return !m_email->text().isEmpty() && !m_username->text().isEmpty() && platform::characterCount(m_password->text()) >= 8 &&
           !m_confirm->text().isEmpty();
}

// Derives the changing parts of the form from the current state and changes none of that state, so
// it can be called after any change and as often as needed.
void LoginView::refresh()
{
    const bool can = canSubmit();
    auto* submit = static_cast<PrimaryButton*>(m_submit);
    submit->setCanSubmit(can);
    // The button gets two separate answers: whether the form is complete, which sets its strength,
    // and whether it can be pressed, which is also false while a request runs.
    submit->setEnabled(can && !m_working);
    m_toggle->setEnabled(!m_working);
    // Waits until the confirmation has text, so an untouched field brings no complaint. With
    // "abcd" as the password, "ab" in the confirmation already shows the line. The mode is checked
    // because the hidden field can still hold text from signing up.
    m_mismatch->setVisible(m_mode == Mode::signUp && !m_confirm->text().isEmpty() && m_confirm->text() != m_password->text());
    m_errorLine->setVisible(m_error.has_value());
}

// Stores the error before calling refresh, which decides from m_error whether the line is visible.
// Passing nullopt clears the text and hides the line.
void LoginView::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorLine->setText(m_error.value_or(QString()));
    refresh();
}

void LoginView::setWorking(bool working)
{
    // An unchanged value ends here, so workingChanged is sent only for real changes.
    if (m_working == working) return;
    m_working = working;
    static_cast<PrimaryButton*>(m_submit)->setWorking(working);
    refresh();
    // Sent last, so a receiver that asks isWorking or looks at the button finds the new state.
    Q_EMIT workingChanged(working);
}

void LoginView::toggleMode()
{
    // A running request was started for the current mode, and its answer has to land in the form
    // that sent it.
    if (m_working) return;
    m_mode = m_mode == Mode::login ? Mode::signUp : Mode::login;
    // The failure belongs to an attempt in the mode being left.
    setError(std::nullopt);
    applyMode();
    // The field that had the keys may just have been hidden; the e-mail field is there in both
    // modes.
    m_email->setFocus(Qt::OtherFocusReason);
}

// When logging in, Return in the e-mail field with no password yet moves from position 0 to 1, the
// password. In the last field of an incomplete form it does nothing, as there is no next one.
// While a request runs, submit itself turns the call away.
void LoginView::returnPressedIn(QLineEdit* field)
{
    if (canSubmit()) {
        submit();
        return;
    }
    QList<QLineEdit*> order = {m_email, m_password};
    // The order has to match the rows on screen, and leaves hidden fields out so that the keys are
    // not sent to one.
    if (m_mode == Mode::signUp) order = {m_email, m_username, m_password, m_confirm};
    const qsizetype at = order.indexOf(field);
    if (at >= 0 && at + 1 < order.size()) order[at + 1]->setFocus(Qt::TabFocusReason);
}

void LoginView::keyPressEvent(QKeyEvent* event)
{
    // Escape goes back from signing up to logging in, keeping what was typed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_mode == Mode::signUp && !m_working) {
        toggleMode();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Goes from check to request in a fixed order: guard, clear the old failure, compare the
// passwords, set the working state, then start the coroutine.
void LoginView::submit()
{
    // Checked again because Return and outside callers reach this method without passing through
    // the button and its disabled state.
    if (m_working || !canSubmit()) return;
    setError(std::nullopt);
    // Compared before the working state is set, so a mismatch sends no request and the form stays
    // usable.
    if (m_mode == Mode::signUp && m_password->text() != m_confirm->text()) {
        setError(localize(u"auth.passwordsDontMatch"));
        return;
    }
    // Has to come before run. The coroutine starts executing inside the call, and if it finished
    // there without suspending, its setWorking(false) would be overwritten by a later
    // setWorking(true).
    setWorking(true);
    // The e-mail and user name are trimmed but the password goes on exactly as typed, since spaces
    // can be part of it.
    const QString email = platform::trimmedSpacesAndTabs(m_email->text());
    const QString method = m_mode == Mode::signUp ? QStringLiteral("signUp") : QStringLiteral("password");
    // Typing " Mira" registers "mira". Logging in passes only the e-mail text and the password on,
    // so this value has no effect there.
    const QString username = platform::trimmedSpacesAndTabs(m_username->text()).toLower();
    // Not kept and never cancelled: a sign-in that ends after the view went away still signs in.
    run(QPointer<LoginView>(this), QPointer<app::SignIn>(&m_signIn), m_mode, email, username,
        m_password->text(), method, QDateTime::currentDateTime());
}

// Static, with its parameters by value, because the view can be destroyed while the request is
// awaited. The coroutine keeps its own copies of the texts, and the QPointers turn null when their
// objects go.
QCoro::Task<> LoginView::run(QPointer<LoginView> view, QPointer<app::SignIn> signIn, Mode mode, QString email,
                             QString username, QString password, QString method, QDateTime start)
{
    if (!signIn) co_return;
    // A default std::expected<void, E> counts as success, so the result must be assigned on both
    // paths below before it is read.
    std::expected<void, app::SignInFailure> result;
    if (mode == Mode::login) result = co_await signIn->login(email, password);
    else result = co_await signIn->registerAccount(email, username, password);
    // From here on the view is used. If it is gone, nothing is shown and a failure is not reported
    // either.
    if (!view) co_return;
    if (result) {
        view->finishSuccess(mode == Mode::signUp);
        co_return;
    }
    // The server's own refusals are not reported: they are answers, not faults.
    if (result.error().kind != app::SignInFailure::Kind::server && signIn) {
        // Measured on the wall clock, which can be set back during the request. 1500 ms gives 1.5
        // s, while -200 ms or 0 gives the floor of 0.001 s.
        const double seconds = std::max(0.001, start.msecsTo(QDateTime::currentDateTime()) / 1000.0);
        signIn->reportLastFailure(method, seconds);
    }
    // The error is set before the working state ends, so a receiver of workingChanged(false) can
    // already read it from error().
    view->setError(failureText(result.error()));
    view->setWorking(false);
}

// Runs only for a view that still exists. The e-mail and user name stay in their fields; only the
// two passwords are cleared.
void LoginView::finishSuccess(bool signedUp)
{
    if (signedUp) offerFirstStep();
    // Clearing also triggers refresh through textChanged, and with no password canSubmit is false.
    // The button therefore stays disabled after the working state ends.
    m_password->clear();
    m_confirm->clear();
    m_signIn.sendWaitingReports();
    // Comes last because it emits workingChanged, and a receiver may take the view off the screen
    // in answer; nothing of the view is needed after it.
    setWorking(false);
}

// Asks SignIn as well as the mode, so the question is offered only when both say that an account
// was just created. It is presented on the top-level window, as the sheet belongs to that and not
// to this view.
void LoginView::offerFirstStep()
{
    if (!m_signIn.justSignedUp()) return;
    FirstStepSheet::presentIfNeeded(window());
}

QString LoginView::failureText(const app::SignInFailure& failure)
{
    using Kind = app::SignInFailure::Kind;
    switch (failure.kind) {
    case Kind::server:
    case Kind::keyring: return failure.message;
    case Kind::decoding: return localize(u"auth.invalidResponse");
    case Kind::unauthorized:
    case Kind::cancelled: return localize(u"auth.sessionNotReady");
    case Kind::connection: break;
    }
    // The message is joined on without a separator, so the localized text has to bring its own
    // ending, such as a colon and a space. A kind not named in the switch would end here too.
    return localize(u"auth.connectionError") + failure.message;
}

void LoginView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PaintContext::current(this).color(T::pageBackground()));
}

}  // namespace pennrook::features

#include "moc_LoginView.cpp"
