#include "settings/AccountComponents.h"

#include <QtGui/QKeyEvent>

#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>
#include <QtWidgets/QVBoxLayout>
#include <QtGui/QPainter>

namespace pennrook::settings {

namespace T = ui::DesignTokens;

QString accountInitial(const app::SignedInAccount& account)
{
    if (!account.email || account.email->isEmpty()) return QStringLiteral("?");
    // The first user-perceived character, not the first UTF-16 unit.
    const QString& email = *account.email;
    const qsizetype length = email.at(0).isHighSurrogate() && email.size() > 1 ? 2 : 1;
    return email.left(length).toUpper();
}

QString accountHandle(const app::SignedInAccount& account)
{
    if (account.username && !account.username->isEmpty()) return *account.username;
    if (!account.email) return {};
    const QStringList pieces = account.email->split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? *account.email : pieces.first();
}

std::optional<QDateTime> parseServerDate(const QString& text)
{
    const QString trimmed = text;
    // 1 and 2: internet date-time with a zone designator, without and with fractional seconds.
    static const QRegularExpression internet(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:?\d{2})$)"));
    if (internet.match(trimmed).hasMatch()) {
        const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (parsed.isValid()) return parsed.toUTC();
    }
    const QTimeZone utc = QTimeZone::utc();
    static const QRegularExpression spaced(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)"));
    if (spaced.match(trimmed).hasMatch()) {
        QDateTime parsed = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (parsed.isValid()) return QDateTime(parsed.date(), parsed.time(), utc);
    }
    static const QRegularExpression day(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (day.match(trimmed).hasMatch()) {
        const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) return QDateTime(date, QTime(0, 0), utc);
    }
    return std::nullopt;
}

QString formatAccountDate(const QString& text)
{
    const auto date = parseServerDate(text);
    if (!date) return text;
    const QDate local = date->toLocalTime().date();
    if (auto text = locale::localeDate(local, QStringLiteral("yMMMd"), locale::LanguageStore::shared().language())) return *text;
    return QStringLiteral("%1 %2 %3").arg(local.day()).arg(locale::shortMonthSymbol(local.month())).arg(local.year());
}

QString relativeAccountDate(const QString& text, const QDateTime& now)
{
    const auto date = parseServerDate(text);
    if (!date) return text;
    const QDateTime moment = *date > now ? now : *date;
    return locale::relativeDateTimeText(moment, now, locale::LanguageStore::shared().language());
}

QString accountFailureText(const app::RequestFailure& error, QStringView fallbackKey)
{
    if (error.is(app::RequestFailure::Kind::server)) return error.message();
    return locale::localize(fallbackKey);
}

AccountAvatar::AccountAvatar(const QString& initial, const ui::AdaptiveColor& color, double size, QWidget* parent)
    : QWidget(parent), m_initial(initial), m_color(color), m_size(size)
{
    setObjectName(QStringLiteral("accountAvatar"));
    setFixedSize(int(size), int(size));
    ui::followTheme(this);
}

void AccountAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ui::PaintContext::current(this).color(m_color);
    ui::paint::fillPath(painter, ui::paint::capsule(QRectF(rect())), ui::withOpacity(color, 0.18));
    ui::paint::drawTextLine(painter, QRectF(rect()), m_initial, ui::kitFont(m_size * 0.38, ui::FontWeight::bold), color,
                     Qt::AlignCenter);
}

AccountErrorText::AccountErrorText(const QString& text, QWidget* parent)
    : ui::ThemedLabel(text, T::typeSize::subheadline, ui::FontWeight::regular, T::negative(), ui::TextLines::wrapped, parent)
{
    setObjectName(QStringLiteral("accountErrorText"));
}

AccountFieldRow::AccountFieldRow(const QString& label, const QString& prompt, bool secure, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The text row gives its field the room beside the label, so a long address or password is
    // not cut short.
    auto* row = new ui::EntryTextRow(label, prompt);
    m_field = row->field();
    if (secure) m_field->setEchoMode(QLineEdit::Password);
    layout->addWidget(row);
}

AccountEntrySheet::AccountEntrySheet(QWidget* parent, double width, double maxHeight, const QString& title,
                                     bool hasSubmit)
    : ui::EntrySheet(parent, width, maxHeight), m_title(new ui::EntrySheetTitle(title))
{
    setCenter(m_title);
    // A sheet without a save keeps an empty square in its place, so the title stays centred.
    if (!hasSubmit) {
        QSizePolicy keep = saveButton()->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        saveButton()->setSizePolicy(keep);
        saveButton()->hide();
    }
}

void AccountEntrySheet::setTitle(const QString& title)
{
    if (m_title) m_title->setTitle(title);
}

void AccountEntrySheet::setReturnOrder(const QList<QLineEdit*>& fields)
{
    for (const auto& field : std::as_const(m_returnOrder))
        if (field) field->removeEventFilter(this);
    m_returnOrder.clear();
    for (QLineEdit* field : fields) {
        field->installEventFilter(this);
        m_returnOrder.append(field);
    }
}

bool AccountEntrySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return ui::EntrySheet::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return ui::EntrySheet::eventFilter(watched, event);
    // Only the fields the sheet shows now take part (a hidden password row or the other view's
    // fields are skipped).
    QList<QLineEdit*> shown;
    for (const auto& field : std::as_const(m_returnOrder))
        if (field && field->isVisibleTo(this) && field->isEnabled()) shown.append(field);
    const qsizetype at = shown.indexOf(qobject_cast<QLineEdit*>(watched));
    if (at < 0 || at + 1 >= shown.size()) return ui::EntrySheet::eventFilter(watched, event);  // the sheet submits
    shown[at + 1]->setFocus(Qt::TabFocusReason);
    shown[at + 1]->selectAll();
    return true;
}

}  // namespace pennrook::settings

#include "moc_AccountComponents.cpp"
