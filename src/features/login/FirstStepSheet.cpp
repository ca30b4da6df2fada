/*
 * Offers a choice of first step in a window-modal sheet and passes the answer on as a route.
 * presentIfNeeded() claims the offer and holds back the widget gallery, then present() builds the
 * sheet after a delay. A click or Escape runs m_onChoose, which present() points at finish():
 * close the sheet, then hand over the route if a step was chosen. Once the sheet is destroyed,
 * releaseGalleryWhenFree() waits until the window shows no modal sheet and lets the gallery go; if
 * present() declines, that happens at once.
 */
#include "features/login/FirstStepSheet.h"

#include "ui/page/ShellKit.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/Tiles.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/entry/SheetPlacement.h"
#include "ui/tokens/Login.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using app::FirstStepChoice;
using locale::localize;
using ui::FontWeight;
using ui::PaintContext;

namespace {

// One answer: its symbol on a tinted tile, a title over a hint, and a chevron.
class ChoiceRow : public ui::KitButton {
public:
    ChoiceRow(const QString& symbol, const ui::AdaptiveColor& tint, const QString& title, const QString& hint, QWidget* parent)
        : ui::KitButton(parent)
    {
        setLabel(title);
        setMinimumHeight(T::login::choiceMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(T::spacing::xl, T::spacing::l, T::spacing::xl, T::spacing::l);
        row->setSpacing(T::spacing::block);
        auto* tile = new ui::IconTile(symbol, tint, T::login::choiceTileSide, T::login::choiceTileRadius, this);
        // Clicks pass through the tile, as through the two labels below, so the row acts as one
        // button wherever it is pressed.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(T::spacing::xxs);
        auto* t = new ui::ThemedLabel(title, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), this);
        auto* h = new ui::ThemedLabel(hint, T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), this);
        h->setWordWrap(true);
        for (QWidget* w : {static_cast<QWidget*>(t), static_cast<QWidget*>(h)}) w->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(t);
        texts->addWidget(h);
        row->addLayout(texts, 1);
        row->addSpacing(T::spacing::m);
    }
    QSize sizeHint() const override { return {460, 64}; }

protected:
    double shapeRadius() const override { return T::login::choiceRadius; }
    // Draws the background and the chevron; the tile and the labels are child widgets and paint
    // themselves on top.
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        const QRectF r = shapeRect();
        ui::paint::drawSurface(painter, r, T::login::choiceRadius, ctx.color(T::surface()));
        // Pressed is tested first, because a pressed row is usually hovered too and should get one
        // tint, not both.
        if (isDown()) ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::login::choiceRadius), ctx.color(T::overlay07()));
        else if (isHovered()) ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::login::choiceRadius), ctx.color(T::hoverFill()));
        const double box = ui::symbolBoxSize(ui::scaledSize(T::login::choiceChevronSize));
        // Placed from the right edge inwards: in a row from 0 to 400, with an inset of 16 and a
        // box of 12, it starts at 372. Right to left moves the same box to 16.
        QRectF chevron(r.right() - T::login::choiceChevronInset - box, r.top(), box, r.height());
        if (ctx.rightToLeft()) chevron.moveLeft(r.left() + T::login::choiceChevronInset);
        ui::paintSymbolForDirection(painter, chevron, QStringLiteral("chevron.forward"),
                                    ui::scaledSize(T::login::choiceChevronSize),
                                    FontWeight::semibold, ctx.color(T::inkTertiary()), ctx.direction);
    }
};

// "Maybe later": plain, semibold, in the secondary ink.
class LaterButton : public ui::KitButton {
public:
    explicit LaterButton(const QString& title, QWidget* parent) : ui::KitButton(parent)
    {
        setPlainText(title);
        setLabel(title);
        setFixedHeight(T::login::buttonHeight);
    }
    QSize sizeHint() const override
    {
        // Measures with the font paintButton() draws in; if the two differed, the title might not
        // fit. A text 80.2 wide makes 116.2 with the added 36, rounded up to 117. The height of 38
        // yields to the fixed height set in the constructor.
        return {int(std::ceil(ui::paint::textWidth(ui::kitFont(T::typeSize::body, FontWeight::semibold), text()) + 36)), 38};
    }

protected:
    // Half the button's height gives fully round ends.
    double shapeRadius() const override { return T::login::buttonHeight / 2.0; }
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        // The opacity holds for the rest of this paint, so pressing dims the text drawn below.
        // Hovering puts a capsule behind the text instead.
        if (isDown()) painter.setOpacity(T::capsuleButton::pressedOpacity);
        else if (isHovered()) ui::paint::fillPath(painter, ui::paint::capsule(shapeRect()), ctx.color(T::hoverFill()));
        ui::paint::drawTextLine(painter, shapeRect(), text(), ui::kitFont(T::typeSize::body, FontWeight::semibold),
                                ctx.color(T::inkSecondary()), Qt::AlignCenter);
    }
};

}  // namespace

// onChoose may be empty. present() relies on that: its callback needs a pointer to the finished
// sheet, so it sets m_onChoose after construction.
FirstStepSheet::FirstStepSheet(OnChoose onChoose, QWidget* parent) : QDialog(parent), m_onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("firstStepSheet"));
    setWindowTitle(localize(u"onboarding.firstStepTitle"));
    setFixedWidth(T::login::firstStepWidth);
    ui::keepSheetPlaced(this);
    ui::followTheme(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::page, T::spacing::page, T::spacing::page, T::login::firstStepBottomPadding);
    column->setSpacing(0);
    auto* title = new ui::ThemedLabel(localize(u"onboarding.firstStepTitle"), T::typeSize::title, FontWeight::bold, T::inkPrimary(), this);
    title->setTracking(-0.3);
    column->addWidget(title);
    column->addSpacing(T::spacing::s);
    auto* body = new ui::ThemedLabel(localize(u"onboarding.firstStepBody"), T::typeSize::body, FontWeight::regular, T::inkSecondary(), this);
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(T::spacing::block);

    // palette is an index into the chart palette, while title and hint are text keys that are
    // looked up as the rows are built.
    struct Row {
        FirstStepChoice choice;
        const char* symbol;
        int palette;
        const char16_t* title;
        const char16_t* hint;
        const char* name;
    };
    const Row rows[] = {
        {FirstStepChoice::card, "creditcard.fill", 0, u"onboarding.firstStepCard", u"onboarding.firstStepCardHint", "firstStep.card"},
        {FirstStepChoice::entry, "arrow.up.arrow.down", 1, u"onboarding.firstStepEntry", u"onboarding.firstStepEntryHint",
         "firstStep.entry"},
        {FirstStepChoice::asset, "chart.xyaxis.line", 2, u"onboarding.firstStepAsset", u"onboarding.firstStepAssetHint",
         "firstStep.asset"},
    };
    for (const Row& r : rows) {
        auto* button = new ChoiceRow(QString::fromLatin1(r.symbol), T::chartPalette()[r.palette], localize(QStringView(r.title)),
                                     localize(QStringView(r.hint)), this);
        button->setObjectName(QString::fromLatin1(r.name));
        column->addWidget(button);
        column->addSpacing(T::spacing::m);
        // Copied, because r refers to an array that is gone by the time of a click.
        const FirstStepChoice choice = r.choice;
        connect(button, &QAbstractButton::clicked, this, [this, choice] {
            // Read at the click and not at construction, so the callback present() sets later is
            // the one that runs. While it is empty, a click does nothing.
            if (m_onChoose) m_onChoose(choice);
        });
    }
    column->addSpacing(T::spacing::l);
    auto* later = new LaterButton(localize(u"onboarding.firstStepLater"), this);
    later->setObjectName(QStringLiteral("firstStep.later"));
    column->addWidget(later, 0, Qt::AlignHCenter);
    connect(later, &QAbstractButton::clicked, this, [this] {
        if (m_onChoose) m_onChoose(std::nullopt);
    });
}

void FirstStepSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape is "Maybe later": the same answer, not a bare close.
    if (event->key() == Qt::Key_Escape) {
        // Returning early keeps QDialog from rejecting the dialog on Escape and leaves the closing
        // to the callback. Without a callback the sheet stays open.
        if (m_onChoose) m_onChoose(std::nullopt);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FirstStepSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PaintContext::current(this).color(T::sheetBackground()));
}

namespace {

// The modal sheet `window` shows, if any.
QDialog* shownSheet(const QWidget* window)
{
    // window must not be null; both callers check it first. The search includes nested children,
    // and hidden or non-modal dialogs do not count.
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isVisible() && dialog->windowModality() != Qt::NonModal) return dialog;
    return nullptr;
}

// Lets the widget gallery come once the window is free: the question closed and, after an answer,
// the form it opened (which comes a moment later) closed too.
void releaseGalleryWhenFree(QPointer<QWidget> window)
{
    // Twice the route delay, so that a form opening one delay after the answer is there to be
    // found: with 300 ms it would come at 300 and the check at 600. The context is the application
    // and not the window, so the timer still fires after the window has gone, and the gallery is
    // then released.
    QTimer::singleShot(2 * app::FirstStep::kRouteDelayMs, QCoreApplication::instance(), [window] {
        QDialog* sheet = window ? shownSheet(window) : nullptr;
        if (!sheet) {
            app::FirstStep::releaseWidgetGallery();
            return;
        }
        // Closed, or gone without closing.
        QObject::connect(sheet, &QDialog::finished, QCoreApplication::instance(), [window] { releaseGalleryWhenFree(window); },
                         Qt::SingleShotConnection);
        // Covers a sheet deleted without finishing. One that finishes and is destroyed later
        // starts a wait for both signals, so releaseWidgetGallery() can be called more than once.
        QObject::connect(sheet, &QObject::destroyed, QCoreApplication::instance(), [window] { releaseGalleryWhenFree(window); });
    });
}

}  // namespace

bool FirstStepSheet::hasSheet(const QWidget* window)
{
    return window && shownSheet(window);
}

void FirstStepSheet::presentIfNeeded(QWidget* window)
{
    if (!window) return;
    // Comes after the window check, so a call without a window does not claim the offer.
    if (!app::FirstStep::claimOffer()) return;
    // Held before the delay starts, so the gallery does not get ahead of the question.
    app::FirstStep::holdWidgetGallery();
    QPointer<QWidget> parent(window);
    QTimer::singleShot(app::FirstStep::kPresentDelayMs, window, [parent] {
        // Without a sheet there is no destroyed signal to start the release, so it is done here.
        if (!present(parent)) app::FirstStep::releaseWidgetGallery();
    });
}

FirstStepSheet* FirstStepSheet::present(QWidget* window)
{
    if (!window || !window->isVisible() || hasSheet(window)) return nullptr;
    auto* sheet = new FirstStepSheet({}, window);
    // Destruction marks the end of the sheet whichever way it closed, even when no callback ran.
    QObject::connect(sheet, &QObject::destroyed, QCoreApplication::instance(), [parent = QPointer<QWidget>(window)] {
        releaseGalleryWhenFree(parent);
    });
    QPointer<QWidget> parent(window);
    QPointer<QDialog> self(sheet);
    // Holds weak pointers, since the callback lives inside the sheet it closes and the window may
    // go before an answer comes.
    sheet->m_onChoose = [parent, self](std::optional<FirstStepChoice> choice) { finish(choice, parent, self); };
    // The direction is the language's now, and stays so for this sheet.
    sheet->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // shownSheet() looks for modal dialogs, so this also makes hasSheet() refuse a second sheet
    // while this one is visible.
    sheet->setWindowModality(Qt::WindowModal);
    // Qt defers this deletion to the event loop, so the callback stored in m_onChoose outlives the
    // close() it makes itself.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->adjustSize();
    sheet->open();
    return sheet;
}

void FirstStepSheet::finish(std::optional<FirstStepChoice> choice, QPointer<QWidget> parent, QPointer<QDialog> sheet)
{
    // Closed before the route is handed over, so this sheet is out of the way of the form that
    // follows. A chosen route is passed on even if one of the pointers has become null.
    if (parent && sheet) sheet->close();
    if (!choice) return;
    app::FirstStep::handOverRouteFor(*choice);
}

}  // namespace pennrook::features

#include "moc_FirstStepSheet.cpp"
