/*
 * Shows a form for one card's number, expiry and security code, and moves those values between the
 * fields, the store and the clipboard. The fields start empty; load fills them from the store,
 * save writes them back, and hiding the sheet or locking the app empties them. Load, save, remove
 * and copy each ask canAccess first, and the two that wait on the store ask it again when the
 * answer arrives. Changes to a field or to the working flag end in refresh, which decides what is
 * enabled.
 */
#include "features/cards/SecureCardDetailsSheet.h"

#include "model/document/CreditLineOperations.h"
#include "platform/AccountGeneration.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/tokens/Cards.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace pennrook::features {

namespace T = ui::DesignTokens;

namespace {

// The message under the fields: plain text in the negative ink, wrapping.
class ErrorText : public QWidget {
public:
    explicit ErrorText(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("cardDetailsError"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        ui::followTheme(this);
        hide();
    }
    // No value hides the widget, so it takes no room in the layout; a present but empty string
    // would still show it. The height depends on the text, hence updateGeometry as well as update.
    void setText(const std::optional<QString>& text)
    {
        m_text = text.value_or(QString());
        setVisible(text.has_value());
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    // The 12 taken off the width and added to the height are the 6-pixel margins paintEvent leaves
    // on each side: at width 200 the text wraps within 188. The two must change together, or the
    // last line may be cut. The floor of 1 keeps the box valid when a layout tries a very small
    // width.
    int heightForWidth(int width) const override
    {
        const QFontMetricsF metrics(ui::kitFont(T::typeSize::subheadline));
        const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(1, width - 12), 10000),
                                                Qt::TextWordWrap, m_text);
        return int(std::ceil(box.height())) + 12;
    }
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(ui::kitFont(T::typeSize::subheadline));
        painter.setPen(ui::PaintContext::current(this).color(T::negative()));
        ui::paint::drawTextAsWritten(painter, rect().adjusted(6, 6, -6, -6), int(Qt::AlignLeading | Qt::AlignTop) | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
};

// A field and its copy button, as the trailing content of a row.
QWidget* fieldWithCopy(QLineEdit* field, ui::KitButton* copy, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::m);
    row->addWidget(field, 1);
    row->addWidget(copy, 0, Qt::AlignVCenter);
    return box;
}

}  // namespace

// The account generation is taken once, here, and canAccess compares it with the current one from
// then on. A sheet that outlives an account switch therefore stops working instead of acting on
// the next account's data.
SecureCardDetailsSheet::SecureCardDetailsSheet(app::SessionState& session, app::AppEvents& events, model::CreditLine line,
                                               app::CardDetailsKeeper& store, app::AppLockControl& lock,
                                               app::CardDetailsClipboard& pasteboard, QWidget* parent)
    : ui::EntrySheet(parent, 520, 700),
      m_session(session),
      m_line(std::move(line)),
      m_store(store),
      m_lock(lock),
      m_pasteboard(pasteboard),
      m_accountGeneration(platform::currentAccountGeneration())
{
    setObjectName(QStringLiteral("secureCardDetailsSheet"));
    setCenter(new ui::EntrySheetTitle(locale::localize(u"cardDetails.title"), model::displayName(m_line), this));

    const auto makeField = [this](const QString& name, const QString& prompt) {
        auto* field = new ui::BareLineEdit(15, ui::FontWeight::regular, this);
        field->setObjectName(name);
        field->setPlaceholderText(prompt);
        field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        return field;
    };
    const QString last4 = m_line.last4.value_or(QString());
    m_number = makeField(QStringLiteral("cardNumberField"),
                         QStringLiteral("•••• •••• •••• ") + (last4.isEmpty() ? QStringLiteral("••••") : last4));
    // Room for the longest number a card can have, so no digit scrolls out of sight.
    m_number->setMinimumWidth(QFontMetrics(m_number->font()).horizontalAdvance(QString(19, u'8')) + T::spacing::xl);
    m_expiry = makeField(QStringLiteral("expiryField"), QStringLiteral("MM/YY"));
    m_cvv = makeField(QStringLiteral("cvvField"), QStringLiteral("•••"));
    m_cvv->setEchoMode(QLineEdit::Password);

    auto* group = new ui::EntryGroup(T::negative(), this);
    const struct {
        QString label;
        QLineEdit* field;
        const char16_t* copyKey;
        QString name;
    } rows[] = {
        {locale::localize(u"cards.cardNumberLabel"), m_number, u"cards.copyCardNumber", QStringLiteral("copyNumber")},
        {locale::localize(u"cards.expiryLabel"), m_expiry, u"cards.copyExpiry", QStringLiteral("copyExpiry")},
        {QStringLiteral("CVV"), m_cvv, u"cards.copyCVV", QStringLiteral("copyCvv")},
    };
    // The order of these rows is also the order of m_copyButtons, which refresh pairs by index
    // with number, expiry and security code. A new row needs the same place in both, or a button
    // would follow the wrong field.
    for (const auto& r : rows) {
        auto* row = new ui::EntryRow(r.label, {}, false, group);
        auto* copy = new ui::GlassCircleButton(QStringLiteral("doc.on.doc"), locale::localize(r.copyKey), 30, row);
        copy->setObjectName(r.name);
        copy->setToolTip(locale::localize(r.copyKey));
        QLineEdit* field = r.field;
        // The text is read at the click, not when the row is built, so the copy is of what the
        // field holds by then.
        connect(copy, &ui::KitButton::clicked, this, [this, field] { copyField(field->text()); });
        m_copyButtons.append(copy);
        row->setTrailing(fieldWithCopy(field, copy, row));
        group->addRow(row);
    }
    addContent(group);

    // What is typed or pasted keeps only what a card number or code can hold.
    const auto filter = [](QLineEdit* field, qsizetype limit) {
        // textEdited comes only from the user's own editing, so the setText below does not call
        // the filter again, and values filled in by load do not pass through it.
        connect(field, &QLineEdit::textEdited, field, [field, limit](const QString& text) {
            const QString kept = model::cards::SecureCardDetails::keepDigits(text, limit);
            if (kept != text) field->setText(kept);
        });
    };
    filter(m_number, model::cards::SecureCardDetails::kNumberDigits);
    filter(m_cvv, model::cards::SecureCardDetails::kCvvDigits);
    // textChanged, unlike textEdited, also fires for setText and clear, so loading or emptying the
    // fields updates the buttons too. refresh uses m_unlock and m_delete, which are not built yet:
    // nothing may change a field's text before both exist.
    for (QLineEdit* field : {m_number, m_expiry, m_cvv}) connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });

    m_unlock = new ui::PNCapsuleButton(locale::localize(u"account.unlock"),
                                       {ui::PNCapsuleButtonStyle::Kind::primary, false, true}, this);
    m_unlock->setObjectName(QStringLiteral("unlockCardDetails"));
    m_unlock->setSystemImage(QStringLiteral("lock.fill"));
    connect(m_unlock, &ui::KitButton::clicked, this, &SecureCardDetailsSheet::load);
    addContent(m_unlock);

    auto* errorText = new ErrorText(this);
    m_errorText = errorText;
    addContent(errorText);
    addContent(new ui::EntryHint(locale::localize(u"mac.cardDetailsHint"), Qt::AlignLeading, this));

    m_delete = new ui::EntryDangerButton(locale::localize(u"common.delete"), this);
    m_delete->setObjectName(QStringLiteral("deleteCardDetails"));
    connect(m_delete, &ui::KitButton::clicked, this, &SecureCardDetailsSheet::remove);
    addContent(m_delete);

    connect(this, &ui::EntrySheet::saveRequested, this, &SecureCardDetailsSheet::save);
    // Losing access (a lock, a sign-out) disables everything at once.
    connect(&m_lock, &app::AppLockControl::isLockedChanged, this, [this] {
        // A sheet left open when the computer locks must not keep the details on screen behind the lock.
        if (m_lock.isLocked()) clearFields();
        refresh();
    });
    connect(&events, &app::AppEvents::isDemoChanged, this, [this] { refresh(); });
    refresh();
}

bool SecureCardDetailsSheet::canAccess() const
{
    if (m_session.isDemo()) return false;
    const auto& account = m_session.signedInAccount();
    // An account that is present but not authenticated counts as signed out.
    const bool signedIn = account && account->authenticated;
    return signedIn && !m_lock.isLocked() && m_accountGeneration == platform::currentAccountGeneration();
}

model::cards::SecureCardDetails SecureCardDetailsSheet::typed() const
{
    return model::cards::SecureCardDetails{m_number->text(), m_expiry->text(), m_cvv->text()};
}

void SecureCardDetailsSheet::refresh()
{
    const bool demo = m_session.isDemo();
    // Saving needs both valid values and access. The copy buttons further down look only at
    // whether their field has text, and copyField makes the access check itself at the click.
    setCanSave(typed().isValid() && canAccess());
    setSaving(m_working);
    m_unlock->setEnabled(!m_working && !demo);
    m_delete->setEnabled(!demo);
    const QLineEdit* fields[] = {m_number, m_expiry, m_cvv};
    for (qsizetype i = 0; i < m_copyButtons.size(); ++i) m_copyButtons[i]->setEnabled(!fields[i]->text().isEmpty());
}

void SecureCardDetailsSheet::setWorking(bool working)
{
    m_working = working;
    refresh();
}

void SecureCardDetailsSheet::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    // The cast holds because the constructor puts nothing but an ErrorText in m_errorText. The
    // class is local to this file, so the member can only be declared as a QWidget.
    static_cast<ErrorText*>(m_errorText)->setText(m_error);
}

void SecureCardDetailsSheet::load()
{
    if (!canAccess()) return;
    loadIn(this);
}

// Static, with a QPointer in place of this, because the sheet can be destroyed while the store is
// being read. load drops the returned task: a QCoro task starts at once and runs on without its
// handle.
QCoro::Task<> SecureCardDetailsSheet::loadIn(QPointer<SecureCardDetailsSheet> sheet)
{
    sheet->setWorking(true);
    const QString cardId = sheet->m_line.id;
    auto details = co_await sheet->m_store.read(cardId);
    if (!sheet) co_return;
    // Access is asked again because the app may have locked, or the account changed, during the
    // read; details that arrive then never reach the fields. A failed read and lost access give
    // the same message.
    if (details && sheet->canAccess()) {
        sheet->m_number->setText(details->number);
        sheet->m_expiry->setText(details->expiry);
        sheet->m_cvv->setText(details->cvv);
        sheet->setError(std::nullopt);
    } else {
        sheet->setError(locale::localize(u"mac.lockFailed"));
    }
    sheet->setWorking(false);
}

void SecureCardDetailsSheet::save()
{
    if (!canAccess() || !typed().isValid()) return;
    saveIn(this);
}

QCoro::Task<> SecureCardDetailsSheet::saveIn(QPointer<SecureCardDetailsSheet> sheet)
{
    sheet->setWorking(true);
    const QString cardId = sheet->m_line.id;
    // Taken before the wait, so what is saved is what the fields held at that moment, even if a
    // lock clears them meanwhile.
    const model::cards::SecureCardDetails details = sheet->typed();
    const bool ok = co_await sheet->m_store.save(details, cardId);
    if (!sheet) co_return;
    // If access was lost during the save, the sheet neither closes nor reports the outcome; it
    // only leaves the working state.
    if (sheet->canAccess()) {
        if (ok) sheet->accept();
        else sheet->setError(locale::localize(u"mac.secureCardSaveFailed"));
    }
    sheet->setWorking(false);
}

void SecureCardDetailsSheet::remove()
{
    if (!canAccess()) return;
    // The call passes just the card's id, so the access check above is what ties the removal to
    // the account the sheet was opened for.
    m_store.removeForActiveAccount(m_line.id);
    accept();
}

void SecureCardDetailsSheet::copyField(const QString& text)
{
    if (canAccess()) m_pasteboard.copy(text);
}

// A field that held text fires textChanged as it is cleared, so refresh runs and switches its copy
// button off.
void SecureCardDetailsSheet::clearFields()
{
    m_number->clear();
    m_expiry->clear();
    m_cvv->clear();
}

// Runs on any hide, not only a close, so typing that was not saved goes as well.
void SecureCardDetailsSheet::hideEvent(QHideEvent* event)
{
    // Nothing read stays behind in a closed sheet.
    clearFields();
    ui::EntrySheet::hideEvent(event);
}

}  // namespace pennrook::features

#include "moc_SecureCardDetailsSheet.cpp"
