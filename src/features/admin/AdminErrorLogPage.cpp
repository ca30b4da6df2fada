/*
 * Shows the error log as a header of figures with a timeline, a list filtered by source and the
 * detail of one entry. The console owns the data; the page keeps only the chosen origin, the
 * selected id and whether the detail was copied. Changes to these go through refresh(), which
 * reads the console again, fills the header and the list and ends in showDetail(). The detail is
 * built anew only when its entry or copied state differs. Deleting and clearing are coroutines
 * that hand the work to the console.
 */
#include "features/admin/AdminErrorLogPage.h"

#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "features/admin/kit/AdminKitInboxPage.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminInboxLists.h"
#include "ui/Accent.h"
#include "ui/PlainText.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminErrorEntry;
using ui::FontWeight;

namespace {

// The symbol and tint of a source label: iOS in the accent, Android green, Web orange, the server
// (and anything else) purple.
QString sourceSymbol(const QString& label)
{
    // The labels are compared exactly, including case, and whatever matches none of the three gets
    // the server's symbol.
    if (label == QLatin1String("iOS")) return QStringLiteral("iphone");
    if (label == QLatin1String("Android")) return QStringLiteral("candybarphone");
    if (label == QLatin1String("Web")) return QStringLiteral("globe");
    return QStringLiteral("server.rack");
}
ui::AdaptiveColor sourceTint(const QString& label)
{
    // The accent is looked up at each call, while the others come from the chart palette by fixed
    // place. The palette needs at least seven colours, since 6 is the highest index used.
    if (label == QLatin1String("iOS")) return ui::AccentStore::shared().color();
    if (label == QLatin1String("Android")) return T::chartPalette()[2];
    if (label == QLatin1String("Web")) return T::chartPalette()[1];
    return T::chartPalette()[6];
}

QFont monospaced(double size)
{
    // setPixelSize() takes whole pixels, so the scaled size is rounded to the nearest one and not
    // cut: a scaled size of 12.5 becomes 13. A new text size reaches the font only when it is made
    // again.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qRound(ui::scaledSize(size)));
    return font;
}

// A caption above a figure, then the figure.
QWidget* figureColumn(const QString& caption, ui::ThemedLabel** value, QWidget* parent)
{
    // The figure's label starts empty and is handed back through value, which must not be null, so
    // that refresh() can set its text later. The column is its parent and deletes it.
    auto* column = new QWidget(parent);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(T::spacing::xxs);
    stack->addWidget(adminSecondaryText(caption, column));
    *value = new ui::ThemedLabel({}, T::admin::errorCountSize, FontWeight::bold, T::inkPrimary(), ui::TextLines::single, column);
    stack->addWidget(*value);
    return column;
}

QWidget* separator(QWidget* parent)
{
    // The divider is turned into an upright line by fixing its width to the line's thickness and
    // letting its height expand. The margins inside the fixed outer width keep it off the figures.
    // findChild() is enough to reach it, as it is the only divider in this widget.
    auto* line = new QWidget(parent);
    line->setFixedWidth(T::admin::errorSeparatorWidth);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(T::spacing::xl, T::spacing::xxs, T::spacing::xl, T::spacing::xxs);
    layout->addWidget(new ui::PNDivider(0, 0, line));
    line->findChild<ui::PNDivider*>()->setFixedWidth(T::dividerLine::thickness);
    line->findChild<ui::PNDivider*>()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return line;
}

}  // namespace

// An origin that is not one of the three named ones is its own title, so "iOS" stays "iOS".
QString AdminErrorLogPage::originTitle(const QString& origin)
{
    if (origin == QLatin1String("all")) return QStringLiteral("All sources");
    if (origin == QLatin1String("client")) return QStringLiteral("Reported by apps");
    if (origin == QLatin1String("server")) return QStringLiteral("Server");
    return origin;
}

// An absent name means that no account was signed in. A name such as "guest" becomes "@guest".
QString AdminErrorLogPage::userText(const std::optional<QString>& username)
{
    return username ? QStringLiteral("@") + *username : QStringLiteral("Not signed in");
}

// Only a count of exactly 1 takes the singular. 12 gives "Delete all 12 entries? This can't be
// undone.", and 0 also uses "entries".
QString AdminErrorLogPage::clearQuestion(qint64 count)
{
    return QStringLiteral("Delete all ") + QString::number(count) + u' ' +
           (count == 1 ? QStringLiteral("entry") : QStringLiteral("entries")) + QStringLiteral("? This can't be undone.");
}

// The clock can be passed in, which lets a caller fix the time that the rows and the timeline work
// with. An empty function falls back to the current time in UTC.
AdminErrorLogPage::AdminErrorLogPage(app::AdminConsoleAccess& console, QWidget* parent, Clock now)
    : QWidget(parent), m_console(console),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    AdminInboxFrame frame = makeAdminInboxFrame(this, QStringLiteral("admin.errorLog"), console, app::AdminPage::errors);
    m_scaffold = frame.scaffold;
    QList<AdminFilterChoice> choices;
    for (const char* origin : {"all", "client", "server", "", "iOS", "Android", "Web"}) {
        const QString raw = QString::fromLatin1(origin);
        const bool platform = raw != u"all" && raw != u"client" && raw != u"server";
        // A platform gets a longer title in the menu than on the button: "Android" is listed as
        // "Android app" but has "Android" as its short title. The raw value is what setOrigin()
        // receives.
        choices.append({raw, platform ? raw + QStringLiteral(" app") : originTitle(raw), originTitle(raw)});
    }
    m_originMenu = addAdminFilterMenu(*m_scaffold, this, QStringLiteral("admin.errorOrigin"), choices, m_origin,
                                      [this](const QString& raw) { setOrigin(raw); });
    auto* clear = new ui::GlassCircleButton(QStringLiteral("trash"), QStringLiteral("Clear the error log"), T::glass::capsuleHeight, m_scaffold);
    clear->setObjectName(QStringLiteral("admin.clearErrorLog"));
    // open() returns at once and does not block the event loop, so the clearing itself hangs on
    // the dialog's own button, connected in askToClear().
    connect(clear, &QAbstractButton::clicked, this, [this] { askToClear()->open(); });
    m_clear = clear;
    m_scaffold->addTrailing(clear);

    addAdminInboxContent(frame);
    QWidget* content = frame.content;
    QVBoxLayout* column = frame.column;

    // The header tile: three figures, then the timeline.
    auto* head = new QWidget;
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(T::spacing::block);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(0);
    // The three columns have the same stretch and the separators a fixed width, so the figures
    // share the remaining width evenly, as far as their minimum widths allow.
    figures->addWidget(figureColumn(QStringLiteral("Last 24 Hours"), &m_recent, head), 1);
    figures->addWidget(separator(head));
    QWidget* split = figureColumn(QStringLiteral("Client / Server"), &m_split, head);
    ui::setPlainToolTip(split, QStringLiteral("Reported by the apps / logged by the server, last 30 days"));
    figures->addWidget(split, 1);
    figures->addWidget(separator(head));
    auto* top = new QWidget(head);
    auto* topStack = new QVBoxLayout(top);
    topStack->setContentsMargins(0, 0, 0, 0);
    topStack->setSpacing(T::spacing::xxs);
    topStack->addWidget(adminSecondaryText(QStringLiteral("Most Frequent"), top));
    // The most frequent message, cut in the middle to the width it is given.
    auto* topText = new ui::ElidedLabel({}, T::typeSize::subtitle, FontWeight::semibold, T::inkPrimary(), Qt::ElideMiddle, top);
    topText->setObjectName(QStringLiteral("admin.mostFrequent"));
    // Replaces the font that the label was constructed with, so it has to follow the construction.
    topText->setFont(monospaced(15.5));
    // With the Ignored policy the label's size hint does not count for the width. A long message
    // is thus elided within its column and does not push the other figures aside or widen the
    // page.
    topText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    topStack->addWidget(topText, 0, Qt::AlignBottom);
    m_top = topText;
    figures->addWidget(top, 1);
    headColumn->addLayout(figures);
    headColumn->addWidget(new ui::PNDivider(0, 0, head));
    // The timeline reports a failure through the console's action error and shares the page's
    // clock, so its days and the times in the rows come from the same source.
    m_timeline = new AdminErrorTimeline([this](QString failure) { m_console.setActionError(std::move(failure)); }, m_now, head);
    headColumn->addWidget(m_timeline);
    // Stands in for the timeline when there are no figures; refresh() shows exactly one of the
    // two.
    auto* noHistory = new ui::ThemedLabel(QStringLiteral("Error history unavailable."), T::typeSize::subheadline, FontWeight::regular,
                                          T::inkSecondary(), ui::TextLines::single, head);
    noHistory->setObjectName(QStringLiteral("admin.noErrorHistory"));
    m_noHistory = noHistory;
    headColumn->addWidget(noHistory);
    column->addWidget(new ui::Tile(head, T::tile::padding, T::tile::radius, false, content));

    m_card = makeAdminListCard(QStringLiteral("admin-error-list"), QStringLiteral("No errors logged."),
                               QStringLiteral("Load more errors"), console, [this] { (void)m_console.loadMoreErrors(); }, content);
    // Connects the list to the page: picking a row, the menu of a row and the refresh. The row
    // number counts within visible(), so it is checked against a fresh copy, as the list may have
    // become shorter. m_copied is cleared before select(), because select() refreshes at once and
    // the new detail would otherwise open with "Copied" on its button.
    m_frame = addAdminInboxList(frame, m_card, T::admin::errorLogList, this, console, &app::AdminConsoleAccess::errorsChanged,
                                {[this](qsizetype row) {
                                     const auto entries = visible();
                                     if (row < 0 || row >= entries.size()) return;
                                     m_copied = false;
                                     select(entries[row].id);
                                 },
                                 [this](qsizetype row) { return rowMenu(row); }, [this] { refresh(); }});
    // Comes last because refresh() uses the header's labels, the card and m_frame.
    refresh();
}

// The selected id is left as it is; the refresh looks it up again among the entries of the new
// origin.
void AdminErrorLogPage::setOrigin(const QString& origin)
{
    m_origin = origin;
    m_originMenu->setTitle(originTitle(origin));
    refresh();
}

// Takes the id and not the row, so the selection stays with its entry when newly logged errors
// shift the rows.
void AdminErrorLogPage::select(qint64 id)
{
    m_selectedID = id;
    refresh();
}

// Filters again at each call and keeps no cache. The rows on screen are in this order, which is
// what lets a row number serve as an index here.
QList<AdminErrorEntry> AdminErrorLogPage::visible() const
{
    return model::admin::adminVisibleErrors(m_console.errors(), m_origin);
}

std::optional<AdminErrorEntry> AdminErrorLogPage::shown() const { return adminShownItem(visible(), m_selectedID); }

// Figures loaded for the log itself win over those in the console's summary. An empty result means
// that neither is there, which is not the same as zero errors: the header then says that the
// history is unavailable.
std::optional<model::admin::AdminErrorStats> AdminErrorLogPage::stats() const
{
    if (auto own = m_console.errorStats()) return own;
    if (const auto summary = m_console.summary()) return summary->errors;
    return std::nullopt;
}

// Gives the third figure from m_topFull, since the label on screen may show a shortened text.
QStringList AdminErrorLogPage::figures() const { return {m_recent->text(), m_split->text(), m_topFull}; }

// Fills the whole page from the console's present state. It is called after each change of origin,
// selection or copied state.
void AdminErrorLogPage::refresh()
{
    const auto figures = stats();
    // Missing figures count as 0 here, so the number stays in the normal ink; from 1 upwards it
    // turns to the negative colour.
    const qint64 recent = figures ? figures->recent : 0;
    m_recent->setText(QString::number(recent));
    m_recent->setColor(recent >= 1 ? T::negative() : T::inkPrimary());
    // The server's part is not sent on its own but worked out as the rest: a total of 30 with 12
    // from clients reads "12 / 18".
    m_split->setText(figures ? QString::number(figures->client) + QStringLiteral(" / ") +
                                   QString::number(figures->total - figures->client)
                             : QStringLiteral("0 / 0"));
    // An absent message and a lone "-" both count as no message and are shown as a long dash.
    const QString top = figures && figures->top && *figures->top != u"-" ? *figures->top : QStringLiteral("\u2014");
    static_cast<ui::ElidedLabel*>(m_top)->setFullText(top);
    ui::setPlainToolTip(m_top, top);
    m_topFull = top;
    m_timeline->setVisible(figures.has_value());
    m_noHistory->setVisible(!figures.has_value());
    if (figures) {
        QList<model::admin::AdminErrorCount> counts;
        for (const auto& day : figures->daily) counts.append({day.date, day.count});
        m_timeline->setCounts(counts);
    }

    const QList<AdminErrorEntry> all = m_console.errors();
    // Depends on all loaded entries and not on the filtered ones, because clearing empties the
    // whole log. If the origin filter hides every row, the button stays and the empty text speaks
    // of the source only.
    m_clear->setVisible(!all.isEmpty());
    // Read once, so that the rows are all measured against the same moment.
    const QDateTime now = m_now();
    m_card.emptyText->setText(all.isEmpty() ? QStringLiteral("No errors logged.") : QStringLiteral("No errors from this source."));
    showAdminInboxItems(m_card, visible(), m_selectedID, m_console.errorsCursor().has_value(), [&](const AdminErrorEntry& entry) {
        const QString label = model::admin::adminErrorSourceLabel(entry.source);
        // Captures the colour by value, as the function outlives this loop step, and resolves it
        // through the paint context at each painting. That way the row follows a change of theme
        // without being built again.
        const AdminRowTint tint = [tint = sourceTint(label)](const ui::PaintContext& ctx) { return ctx.color(tint); };
        return adminMessageRow(sourceSymbol(label), tint, entry.message, label, tint, entry.source, userText(entry.username),
                               entry.createdAt, now);
    });
    showDetail(shown());
}

void AdminErrorLogPage::showDetail(const std::optional<AdminErrorEntry>& entry)
{
    // Most refreshes leave the open entry as it was. Returning here keeps the existing widgets,
    // and with them the scroll position and the marked text of the stack trace. The last condition
    // compares with what the frame really holds, so a detail that is missing or left over is still
    // put right.
    if (entry == m_detailEntry && m_copied == m_detailCopied && (m_frame->detail() != nullptr) == entry.has_value()) return;
    m_detailEntry = entry;
    m_detailCopied = m_copied;
    if (!entry) {
        m_frame->setDetail(nullptr);
        return;
    }
    const QString label = model::admin::adminErrorSourceLabel(entry->source);
    QVBoxLayout* column = nullptr;
    QWidget* detail = makeAdminDetail(QStringLiteral("admin.errorDetail"), &column);
    auto* pill = new ui::StatusPill(label, sourceTint(label));
    auto* raw = new ui::StatusPill(entry->source, T::inkSecondary());
    raw->setFont(monospaced(12.5));
    column->addWidget(adminDetailHead({pill, raw}, entry->message, 15.5, detail));

    auto* info = new AdminInfoCard(detail);
    info->setObjectName(QStringLiteral("admin.errorInfo"));
    info->addRow(QStringLiteral("Account"), userText(entry->username));
    info->addRow(QStringLiteral("Email"), entry->email.value_or(QStringLiteral("\u2014")));
    info->addRow(QStringLiteral("Time"), model::admin::adminDateTimeText(entry->createdAt, true));
    // The entry's context is split into rows, which join the same card as the account and the
    // time, and an optional note, which goes below the card.
    const model::admin::AdminContext context = model::admin::adminContext(entry->context);
    for (const auto& row : context.rows) info->addRow(model::admin::adminContextLabel(row.key), row.value, true);
    column->addWidget(info);
    if (const auto note = model::admin::adminContextNote(context)) {
        QWidget* cut = adminSecondaryText(*note, detail);
        cut->setObjectName(QStringLiteral("admin.errorContextNote"));
        column->addWidget(cut);
    }

    // An absent trace and an empty one are treated alike: the whole tile is left out.
    if (entry->stack && !entry->stack->isEmpty()) {
        auto* stackBox = new QWidget;
        auto* stackColumn = new QVBoxLayout(stackBox);
        stackColumn->setContentsMargins(0, 0, 0, 0);
        stackColumn->setSpacing(T::spacing::m);
        stackColumn->addWidget(adminSecondaryText(QStringLiteral("Stack trace"), stackBox));
        auto* scroll = new QScrollArea(stackBox);
        scroll->setObjectName(QStringLiteral("admin.errorStack"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* text = new ui::ThemedLabel(*entry->stack, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), ui::TextLines::free);
        // The font and the margins have to be set before setWidget() and before the size hint is
        // read below, as both change how large the text is. The label is made without a parent
        // because the scroll area takes ownership of it.
        text->setFont(monospaced(12.5));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setContentsMargins(T::spacing::ml, T::spacing::ml, T::spacing::ml, T::spacing::ml);
        scroll->setWidget(text);
        // A short trace gets just its own height plus two spacings; a long one stops at
        // errorDetailMaxHeight.
        scroll->setFixedHeight(std::min(T::admin::errorDetailMaxHeight, text->sizeHint().height() + 2 * T::spacing::ml));
        stackColumn->addWidget(scroll);
        column->addWidget(new ui::Tile(stackBox, T::tile::padding, T::tile::radius, false, detail));
    }

    // The handler holds its own copy of the entry, so it does not depend on the reference passed
    // to this method. The capture is also named copy and hides the method, which is why the call
    // is written with this->.
    auto* copyButton = makeAdminDetailButton(m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy"),
                                             ui::PNCapsuleButtonStyle::Kind::secondary,
                                             m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                                             QStringLiteral("admin.errorCopy"), this, [this, copy = *entry] { this->copy(copy); });
    // Here the local button hides the method of the same name, so this-> is needed again. The
    // returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    auto* remove = makeAdminDetailButton(QStringLiteral("Delete Entry"), ui::PNCapsuleButtonStyle::Kind::destructive,
                                         QStringLiteral("trash"), QStringLiteral("admin.errorDelete"), this,
                                         [this, copy = *entry] { (void)this->remove(copy); });
    column->addWidget(adminButtonRow({copyButton, remove}, detail));
    m_frame->setDetail(detail);
}

void AdminErrorLogPage::copy(const AdminErrorEntry& entry)
{
    const QString text = model::admin::adminErrorCopyText(entry.source, entry.message, entry.createdAt, entry.username,
                                                          entry.context, entry.stack);
    QGuiApplication::clipboard()->setText(text);
    // Differs now from m_detailCopied, which is what makes showDetail() build the detail again
    // with "Copied" and the checkmark.
    m_copied = true;
    refresh();
}

// Returns null for a row outside the visible list. The actions hold a copy of the entry and not
// the row number, since the list can change while the menu is open and the number would then name
// another entry.
QMenu* AdminErrorLogPage::rowMenu(qsizetype row)
{
    const auto entries = visible();
    if (row < 0 || row >= entries.size()) return nullptr;
    const AdminErrorEntry entry = entries[row];
    QMenu* menu = makeAdminRowMenu(this, QStringLiteral("admin.errorRowMenu"));
    menu->addAction(QStringLiteral("Copy"), this, [this, entry] { copy(entry); });
    menu->addAction(QStringLiteral("Delete Entry"), this, [this, entry] { (void)remove(entry); });
    return menu;
}

// Builds the question and returns its box unopened; the caller has to open it. Nothing is deleted
// until the confirming button is clicked.
QMessageBox* AdminErrorLogPage::askToClear()
{
    // The server's count when it sent one, else what is loaded.
    const auto figures = stats();
    // The number is fixed when the question is asked. With 240 in the figures and 50 entries
    // loaded it says 240; without figures it says 50.
    const qint64 count = figures ? figures->total : m_console.errors().size();
    const ui::DeleteConfirmation ask =
        adminDeleteConfirmation(window(), QStringLiteral("Clear the error log?"), clearQuestion(count),
                                   QStringLiteral("Clear All"));
    ask.box->setObjectName(QStringLiteral("admin.confirmClearErrors"));
    // Clears the whole log whatever origin is chosen, in line with the count above, which ignores
    // the filter too.
    connect(ask.remove, &QPushButton::clicked, this, [this] { (void)clearAll(); });
    return ask.box;
}

// Takes the entry by value so that it lives in the coroutine's own frame. A reference could dangle
// once the coroutine is suspended and the caller's menu or detail is gone.
QCoro::Task<> AdminErrorLogPage::remove(AdminErrorEntry entry) { co_await m_console.deleteErrorEntry(entry.id); }

QCoro::Task<> AdminErrorLogPage::clearAll() { co_await m_console.clearErrorLog(); }

}  // namespace pennrook::features::admin

#include "moc_AdminErrorLogPage.cpp"
