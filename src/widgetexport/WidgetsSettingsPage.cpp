/*
 * Builds a settings page around a live preview and keeps that preview in step with the document,
 * the rates and the display settings. Change signals end in refreshSoon, which folds a burst into
 * one refreshPreview; that either hides the preview section or starts draftPreview, which copies
 * its inputs, has the figures worked out on the thread pool and hands the finished snapshot to the
 * board. The run counter ties these together: each refresh raises it, and a draft whose number is
 * no longer the latest is dropped. Light or dark is applied to the board directly, without new
 * figures.
 */
#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"
#include "widgetexport/WidgetsSettingsPage.h"

#include "currency/FxContext.h"
#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/spending/KeptSpending.h"
#include "platform/PoolWork.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryFields.h"
#include "widgetexport/WidgetPreviewBoard.h"
#include "widgetexport/WidgetSnapshotFigures.h"
#include "ui/tokens/WidgetExport.h"

#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::widgetexport {

namespace T = ui::DesignTokens;

namespace {

// A text of our own tables read as Markdown (the steps set words in bold); a text that does not
// read as Markdown shows as it is. In the kit's font and a token colour that follows the theme.
class WidgetsMarkdownLabel : public QLabel {
public:
    WidgetsMarkdownLabel(const QString& markdown, double designSize, const ui::AdaptiveColor& color,
                         QWidget* parent = nullptr)
        : QLabel(parent), m_size(designSize), m_color(color)
    {
        setTextFormat(Qt::MarkdownText);
        setText(markdown);
        setWordWrap(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        // The signal below reports later changes only, so the first font and colour are set here.
        restyle();
        connect(&ui::Theme::shared(), &ui::Theme::metricsChanged, this, [this] { restyle(); });
    }

private:
    void restyle()
    {
        setFont(ui::kitFont(m_size));
        QPalette p = palette();
        // The adaptive colour is resolved to a plain one at this moment and stored in the palette,
        // so it has to be resolved again on each restyle.
        p.setColor(QPalette::WindowText, ui::PaintContext::current(this).color(m_color));
        setPalette(p);
    }

    double m_size;
    ui::AdaptiveColor m_color;
};

// The round number in front of a step: the page's ink as the disc, the canvas colour as the digit.
class WidgetsStepBadge : public QWidget {
public:
    WidgetsStepBadge(int number, QWidget* parent = nullptr) : QWidget(parent), m_number(number)
    {
        setFixedSize(T::widgetExport::stepBadgeSide, T::widgetExport::stepBadgeSide);
        // A repaint is enough here, unlike in the label above: paintEvent looks up its colours and
        // font anew each time. The overload without arguments is picked because QWidget::update
        // has several.
        connect(&ui::Theme::shared(), &ui::Theme::metricsChanged, this, qOverload<>(&QWidget::update));
    }
    int number() const { return m_number; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.color(T::inkPrimary()));
        // The disc goes down before the digit, which would otherwise be covered. Both sides of the
        // widget have the same fixed length, so the ellipse is a circle.
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(ctx.color(T::pageBackground()));
        painter.setFont(ui::kitFont(T::widgetExport::stepNumberSize, ui::FontWeight::bold));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
};

// Returns a row without a parent, so the caller has to put it into a block that takes it over. The
// number goes into the object name too: step 2 becomes "widgetsStep.2".
QWidget* widgetsStepRow(int number, const QString& markdown)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("widgetsStep.%1").arg(number));
    row->setMinimumHeight(T::widgetExport::stepMinHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(T::spacing::xl, T::spacing::ml, T::spacing::xl, T::spacing::ml);
    layout->setSpacing(T::spacing::l);
    layout->addWidget(new WidgetsStepBadge(number), 0, Qt::AlignVCenter);
    auto* text = new WidgetsMarkdownLabel(markdown, 14.5, T::inkPrimary());
    text->setObjectName(QStringLiteral("widgetsStepText"));
    // The stretch gives the text the width the badge leaves, which is what its word wrap breaks
    // lines against.
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

// `document` must hold a callable, as it is called before the constructor ends; `openGallery` may
// be empty. The section and the board have to be made before the closing refreshPreview, which
// uses both without a check.
WidgetsSettingsPage::WidgetsSettingsPage(app::AppEvents& events, DocumentSource document, OpenGallery openGallery,
                                         QWidget* parent)
    : settings::SettingsPage(locale::localize(u"widgets.title"), parent), m_document(std::move(document)),
      m_openGallery(std::move(openGallery))
{
    setObjectName(QStringLiteral("widgetsSettings"));
    // Only the control starts from the window's appearance. m_dark stays unset, so the preview
    // goes on following the window until a choice is made on the page.
    const bool windowDark = ui::Theme::shared().isDark();
    m_appearance = settings::segmentedChoice(
        {{false, locale::localize(u"common.light")}, {true, locale::localize(u"common.dark")}}, windowDark,
        [this](const QVariant& value) { chooseDark(value.toBool()); });
    m_appearance->setObjectName(QStringLiteral("widgetsAppearanceChoice"));
    addTrailing(m_appearance);

    addWidget(new settings::SettingsHint(locale::localize(u"mac.accountWidgetsIntro"), T::inkSecondary()));

    // The board and its note share one container, so a single setVisible shows or hides them
    // together.
    m_previewSection = new QWidget;
    m_previewSection->setObjectName(QStringLiteral("widgetsPreviewSection"));
    auto* previewColumn = new QVBoxLayout(m_previewSection);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(T::spacing::m);
    m_board = new WidgetPreviewBoard;
    previewColumn->addWidget(m_board, 0, Qt::AlignLeft);
    auto* note = new settings::SettingsHint(locale::localize(u"mac.accountWidgetsDataNote"), T::inkSecondary());
    note->setObjectName(QStringLiteral("widgetsDataNote"));
    previewColumn->addWidget(note);
    addWidget(m_previewSection);

    auto* howTo = new settings::SettingsBlock(locale::localize(u"widgets.howToAdd"));
    howTo->setObjectName(QStringLiteral("widgetsHowToAdd"));
    howTo->addRow(widgetsStepRow(1, locale::localize(u"mac.accountWidgetsStep1")));
    howTo->addRow(widgetsStepRow(2, locale::localize(u"mac.accountWidgetsStep2")));
    howTo->addRow(widgetsStepRow(3, locale::localize(u"mac.accountWidgetsStep3")));
    addWidget(howTo);
    // Without the callback this block is skipped, and galleryButton() and galleryFailure() both
    // return null.
    if (m_openGallery) {
        // The host's gallery at once, for whoever would rather not look for it in the tray: the
        // host never opens it unasked beyond once.
        auto* gallery = new QWidget;
        auto* galleryRow = new QVBoxLayout(gallery);
        galleryRow->setContentsMargins(0, 0, 0, 0);
        galleryRow->setSpacing(T::spacing::s);
        auto* button = new ui::PNCapsuleButton(locale::localize(u"widgets.openGallery"),
                                               {ui::PNCapsuleButtonStyle::Kind::secondary, true, false});
        button->setObjectName(QStringLiteral("widgetsOpenGallery"));
        button->setSystemImage(QStringLiteral("plus"));
        galleryRow->addWidget(button, 0, Qt::AlignLeading);
        m_galleryFailure = new settings::SettingsHint(locale::localize(u"widgets.galleryNotStarted"), T::negative());
        m_galleryFailure->setObjectName(QStringLiteral("widgetsGalleryFailure"));
        m_galleryFailure->hide();
        galleryRow->addWidget(m_galleryFailure);
        m_galleryButton = button;
        // The message follows the latest attempt: a click that returns false shows it, and a later
        // one that returns true hides it again.
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_openGallery) m_galleryFailure->setVisible(!m_openGallery());
        });
        addWidget(gallery);
    }

    auto* control = new settings::SettingsBlock(locale::localize(u"widgets.controlCenter"));
    control->setObjectName(QStringLiteral("widgetsControlCenter"));
    auto* addExpense = new settings::SettingsRow({.title = locale::localize(u"audit.widgetAddExpense"),
                                                  .subtitle = locale::localize(u"mac.accountWidgetAddExpenseHint"),
                                                  .icon = QStringLiteral("plus"),
                                                  .color = ui::accentColor(ui::AccentStore::shared().choice()),
                                                  .titleColor = T::inkPrimary(),
                                                  .minHeight = 52});
    addExpense->setObjectName(QStringLiteral("widgetsAddExpenseRow"));
    control->addRow(addExpense);
    auto* tip = new WidgetsMarkdownLabel(locale::localize(u"mac.accountWidgetsControlTip"), 13, T::inkSecondary());
    tip->setObjectName(QStringLiteral("widgetsControlTip"));
    tip->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    control->setFooter(tip);
    addWidget(control);

    // What the preview shows changes with the document, the rates and the display settings; the
    // page's own texts follow the window, which builds its pages anew on a change of language.
    connect(&events, &app::AppEvents::storeChanged, this, [this] {
        followDocument();
        refreshSoon();
    });
    // A document may be there already, and storeChanged announces only the next one.
    followDocument();
    // Another scheme changes how the board is drawn, not its figures, so no draft is started. With
    // a choice made on the page, previewScheme() still returns that choice.
    connect(&ui::Theme::shared(), &ui::Theme::schemeChanged, this, [this] {
        if (m_board) m_board->setScheme(previewScheme());
    });
    connect(&ui::Theme::shared(), &ui::Theme::metricsChanged, this, &WidgetsSettingsPage::refreshSoon);
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, &WidgetsSettingsPage::refreshSoon);
    connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::widgetSnapshotDue, this,
            &WidgetsSettingsPage::refreshSoon);
    connect(&currency::FxContext::shared(), &currency::FxContext::ratesChanged, this, &WidgetsSettingsPage::refreshSoon);
    // Called directly rather than queued, so showsPreview() is right as soon as the page is
    // constructed.
    refreshPreview();
}

// Asks for the section's own hidden flag: isVisible() would also be false while the page around it
// is not on screen.
bool WidgetsSettingsPage::showsPreview() const { return !m_previewSection->isHidden(); }

ui::Scheme WidgetsSettingsPage::previewScheme() const
{
    // The page's choice wins: with m_dark false in a dark window the result is light.
    const bool dark = m_dark.value_or(ui::Theme::shared().isDark());
    return dark ? ui::Scheme::dark : ui::Scheme::light;
}

void WidgetsSettingsPage::chooseDark(bool dark)
{
    m_dark = dark;
    // Brings the control in step when the choice comes from a caller instead of from the control
    // itself.
    m_appearance->setSelection(dark);
    if (m_board) m_board->setScheme(previewScheme());
}

// Safe to repeat for the same document: Qt::UniqueConnection refuses a second identical
// connection. That check works for member functions and not for lambdas, so refreshSoon is
// connected by its address. With no document nothing is connected, and the next storeChanged tries
// again.
void WidgetsSettingsPage::followDocument()
{
    if (app::DocumentView* document = m_document()) {
        connect(document, &app::DocumentView::stateChanged, this, &WidgetsSettingsPage::refreshSoon,
                Qt::UniqueConnection);
        connect(document, &app::DocumentView::fxRevisionChanged, this, &WidgetsSettingsPage::refreshSoon,
                Qt::UniqueConnection);
    }
}

void WidgetsSettingsPage::refreshSoon()
{
    // A burst of changes (an edit moves the document and the rates) makes one build.
    if (m_refreshQueued) return;
    m_refreshQueued = true;
    // Runs once control is back in the event loop, so three signals in one turn lead to one
    // refresh. With the page as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so a change signalled while it runs can queue another.
        m_refreshQueued = false;
        refreshPreview();
    });
}

void WidgetsSettingsPage::refreshPreview()
{
    // Raised even when there turns out to be nothing to show. If draft 4 is waiting when the
    // document goes, the counter moves to 5 and draft 4 is dropped instead of filling the board
    // again.
    const quint64 run = ++m_previewRun;
    app::DocumentView* document = m_document();
    const bool shown = document && document->state();
    m_previewSection->setVisible(shown);
    if (!shown) {
        // An overtaken draft returns without touching this flag, so it has to be cleared here.
        m_drafting = false;
        m_board->setSnapshot(std::nullopt);
        return;
    }
    // Not kept: it ends by itself, and drops its result when a newer refresh came.
    draftPreview(run);
}

// Needs a document with a state, which refreshPreview has just checked. Everything up to the
// co_await happens within that call, before the document can change.
QCoro::Task<> WidgetsSettingsPage::draftPreview(quint64 run)
{
    m_drafting = true;
    app::DocumentView* document = m_document();
    // A copy, because the document may change or go away during the wait; the same state is used
    // again to finish the snapshot.
    const model::AppData state = *document->state();
    const model::calendar::Clock clock = document->dayClock();
    const std::shared_ptr<const currency::FxRates> rates = currency::FxContext::shared().snapshot();
    // The store's merged list when it has one for these rates; otherwise it is made on the pool,
    // never here.
    std::optional<QList<model::spending::SpendingDisplayEntry>> kept =
        document->kept().of<model::spending::KeptSpending>().keptDisplay(state, rates);
    QPointer<WidgetsSettingsPage> self(this);
    // Captures values and no `this`, since it runs on a pool thread where the page and its widgets
    // must not be touched.
    auto figures = [state, kept = std::move(kept), rates, clock] {
        return draftWidgetSnapshotOffTheGuiThread(state, kept, *rates, clock);
    };
    WidgetSnapshotDraft draft = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(figures));
    // The page may have been destroyed during the wait, so the pointer is tested before
    // m_previewRun is read. A draft started as run 7 stops here once run 8 has begun, and leaves
    // m_drafting to the newer run.
    if (!self || run != m_previewRun) co_return;
    m_drafting = false;
    // The preview always shows the figures: the app lock hides the application itself, and the
    // page is only reachable with the lock open.
    WidgetSnapshotSettings settings = WidgetSnapshotSettings::current();
    // The settings are read after the wait, so a change made meanwhile counts. Only this local
    // copy is altered.
    settings.isHidden = false;
    m_board->setSnapshot(finishWidgetSnapshot(std::move(draft), state, settings), clock.now());
    // Gives a new board its scheme; elsewhere it is set only on a choice or a change of the
    // window's scheme.
    m_board->setScheme(previewScheme());
}

}  // namespace pennrook::widgetexport

#include "moc_WidgetsSettingsPage.cpp"
