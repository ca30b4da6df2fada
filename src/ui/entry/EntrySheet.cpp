/*
 * Builds the window-modal sheets of the forms: a header with round buttons above a body of rows
 * that scrolls once it is taller than its cap. Height flows outwards: a layout request from the
 * rows reaches the body's event filter, which emits contentResized, and the sheet answers with a
 * queued fitHeight that fixes its own size within the screen limit. Whether the form can be saved,
 * is saving, and under which label is kept in the entry sheet and reaches its save button through
 * refreshSave. Opening through present matters, because it polishes and measures the rows before
 * the window is shown.
 */
#include "ui/entry/EntrySheet.h"

#include "ui/entry/SheetPlacement.h"

#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;

// ---- SheetCloseButton

SheetCloseButton::SheetCloseButton(const QString& label, QWidget* parent) : KitButton(parent)
{
    setLabel(label);
    setFixedSize(T::entrySheet::headerButtonSide, T::entrySheet::headerButtonSide);
}

void SheetCloseButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    paint::fillPath(painter, paint::capsule(r), ctx.color(T::controlFill()));
    // Pressed is tested before hovered, since a button under a held pointer is usually both.
    // Either tint is laid over the control fill drawn above, not in place of it.
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    else if (isHovered()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    paintSymbol(painter, r, QStringLiteral("xmark"), scaledSize(T::entrySheet::closeSymbolSize), FontWeight::bold, ctx.color(T::inkPrimary()));
}

// ---- EntrySaveButton

EntrySaveButton::EntrySaveButton(QWidget* parent)
    : KitButton(parent), m_fade(new QVariantAnimation(this)), m_spin(new QVariantAnimation(this))
{
    setFixedSize(T::entrySheet::headerButtonSide, T::entrySheet::headerButtonSide);
    m_fade->setDuration(DesignTokens::quickEase().durationMs);
    m_fade->setEasingCurve(DesignTokens::quickEase().curve);
    // The fade works only through m_opacity, which paintButton multiplies into everything it
    // draws; each step must therefore ask for a repaint.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toDouble();
        update();
    });
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(900);
    // Endless turning, 900 ms a turn, so a quarter turn takes 225 ms. Only setState with isSaving
    // false ends it.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The button is still hidden here, so the starting opacity is assigned at once, without a
    // fade. Both animations must exist by now, because setState stops them.
    setState(false, false, {});
}

// Takes all three values together, since the enabled state, tooltip, spoken name and opacity are
// derived from them in one go. While a save runs the button is disabled, so a second click cannot
// ask for another save.
void EntrySaveButton::setState(bool canSave, bool isSaving, const QString& saveLabel)
{
    m_canSave = canSave;
    m_isSaving = isSaving;
    setEnabled(canSave && !isSaving);
    const QString label = saveLabel.isEmpty() ? kitText(QStringLiteral("common.save")) : saveLabel;
    setPlainToolTip(this, label);
    // Only the spoken name changes to the saving text; the tooltip keeps naming the action.
    setAccessibleName(isSaving ? kitText(QStringLiteral("common.saving")) : label);
    const double target = targetOpacity();
    // Stopping leaves m_opacity where the fade had got to, and the next fade starts from there. A
    // fade from 0.4 to 1 interrupted at 0.7 goes back from 0.7, with no jump.
    m_fade->stop();
    // A fade needs a real difference, motion allowed and a button on screen; otherwise the target
    // is taken directly. The tolerance keeps a rounding remainder from starting a fade nobody
    // could see.
    if (std::abs(target - m_opacity) > 1e-6 && !Theme::shared().reduceMotion() && isVisible()) {
        m_fade->setStartValue(m_opacity);
        m_fade->setEndValue(target);
        m_fade->start();
    } else {
        m_opacity = target;
    }
    // Starting an animation that already runs does nothing, so repeated calls during a save do not
    // throw the spinner back to its first angle.
    if (isSaving) m_spin->start();
    else m_spin->stop();
    update();
}

void EntrySaveButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    // The press dims whatever the fade has reached: 0.85 at full opacity, 0.425 halfway through a
    // fade at 0.5.
    painter.setOpacity(m_opacity * (isDown() ? 0.85 : 1.0));
    const QRectF r = shapeRect();
    paint::fillPath(painter, paint::capsule(r), ctx.accentFill());
    const QColor ink = ctx.accentInkColor();
    if (m_isSaving) {
        // A small spinner: three quarters of a ring turning.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the button's centre before the rotation, so the ring turns about its
        // own middle; its rectangle is then given as minus and plus half the diameter.
        painter.translate(r.center());
        painter.rotate(m_spin->currentValue().toDouble());
        QPen pen(ink, T::entrySheet::saveSpinnerWidth, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        constexpr double d = T::entrySheet::saveSpinnerDiameter;
        // Qt counts arcs in sixteenths of a degree: 270 * 16 = 4320 draws three quarters and
        // leaves a gap of 90 degrees, which makes the turning visible.
        painter.drawArc(QRectF(-d / 2, -d / 2, d, d), 0, 270 * 16);
        painter.restore();
    } else {
        paintSymbol(painter, r, QStringLiteral("checkmark"), scaledSize(T::entrySheet::saveSymbolSize), FontWeight::bold, ink);
    }
}

// ---- EntrySheetTitle

EntrySheetTitle::EntrySheetTitle(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTitle(title, subtitle);
    followTheme(this);
}

void EntrySheetTitle::setTitle(const QString& title, const QString& subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
    // A screen reader hears both lines as one name, joined by a comma; without a subtitle there is
    // no trailing comma.
    setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    updateGeometry();
    update();
}

namespace {
constexpr double kSheetTitleIconSize = T::entrySheet::titleIconSize;
constexpr double kSheetTitleIconRadius = T::entrySheet::titleIconRadius;
constexpr double kSheetTitleIconGap = T::entrySheet::titleIconGap;
}  // namespace

// An empty symbol name means no tile: measuring and painting both test m_icon, and the texts are
// then centred over the whole width.
void EntrySheetTitle::setIcon(const QString& systemImage, const AdaptiveColor& color)
{
    m_icon = systemImage;
    m_iconColor = color;
    updateGeometry();
    update();
}

// The wider of the two lines. sizeHint and paintEvent both rely on it, so the room asked for and
// the centring of the tile with its texts use the same measure, in the same fonts as the drawing.
double EntrySheetTitle::textWidth() const
{
    double width = paint::textWidth(kitFont(T::entrySheet::titleSize, FontWeight::semibold), m_title);
    if (!m_subtitle.isEmpty()) width = std::max(width, paint::textWidth(kitFont(T::entrySheet::subtitleSize), m_subtitle));
    return width;
}

QSize EntrySheetTitle::sizeHint() const
{
    const QFont titleFont = kitFont(T::entrySheet::titleSize, FontWeight::semibold);
    const QFont subtitleFont = kitFont(T::entrySheet::subtitleSize);
    double width = textWidth();
    double height = paint::lineHeight(titleFont);
    if (!m_subtitle.isEmpty()) height += T::textStack::spacing + paint::lineHeight(subtitleFont);
    // The tile adds its width and gap to the texts but only sets a lower bound for the height, as
    // it stands beside them.
    if (!m_icon.isEmpty()) {
        width += kSheetTitleIconSize + kSheetTitleIconGap;
        height = std::max(height, kSheetTitleIconSize);
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

// A minimum width of zero lets the header squeeze a long title instead of the title widening the
// header; the height is not negotiable.
QSize EntrySheetTitle::minimumSizeHint() const { return {0, sizeHint().height()}; }

void EntrySheetTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QFont titleFont = kitFont(T::entrySheet::titleSize, FontWeight::semibold);
    const QFont subtitleFont = kitFont(T::entrySheet::subtitleSize);
    const double titleHeight = paint::lineHeight(titleFont);
    const double total = titleHeight + (m_subtitle.isEmpty() ? 0 : T::textStack::spacing + paint::lineHeight(subtitleFont));
    const double top = (height() - total) / 2;
    // The texts' column: the whole width, or beside the tile with the group centred.
    QRectF column(0, 0, width(), height());
    Qt::Alignment alignment = Qt::AlignCenter;
    if (!m_icon.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        const double lead = kSheetTitleIconSize + kSheetTitleIconGap;
        // The texts take the width they want or what remains beside the tile, never less than
        // zero. With a width of 300, a lead of 40 and texts of 120, left is 70: the tile starts at
        // 70, the texts at 110, and 70 stays free after them.
        const double texts = std::min(textWidth(), std::max(0.0, width() - lead));
        const double left = (width() - lead - texts) / 2;
        QRectF tile(left, (height() - kSheetTitleIconSize) / 2, kSheetTitleIconSize, kSheetTitleIconSize);
        column = QRectF(left + lead, 0, texts + 1, height());
        if (ctx.rightToLeft()) {
            // Mirrors both rectangles within the widget. The right edge of a QRectF is left plus
            // width, so no correction by one is needed: in a width of 300, a tile from 70 to 100
            // moves to 200 to 230.
            tile.moveLeft(width() - tile.right());
            column.moveLeft(width() - column.right());
        }
        IconTile::paintTile(painter, tile, m_icon, ctx.color(m_iconColor), kSheetTitleIconRadius, ctx.direction);
        // The group as a whole is already centred, so inside the column the texts start at its
        // leading edge, next to the tile.
        alignment = Qt::AlignLeading | Qt::AlignVCenter;
    }
    paint::drawTextLine(painter, QRectF(column.left(), top, column.width(), titleHeight), m_title, titleFont,
                        ctx.color(T::inkPrimary()), alignment, 0.75);
    if (!m_subtitle.isEmpty())
        paint::drawTextLine(painter, QRectF(column.left(), top + titleHeight + 1, column.width(), paint::lineHeight(subtitleFont)),
                            m_subtitle, subtitleFont, ctx.color(T::inkTertiary()), alignment);
}

// ---- FitScrollArea and EntrySheetBody

FitScrollArea::FitScrollArea(QWidget* parent) : QScrollArea(parent)
{
    // A click on a row that takes no focus itself (a token, a chip) must leave the keyboard in the
    // field being typed in, not hand it to the scrolling body around them.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // No sideways scrolling: keepContentWidth caps the content at the viewport's width instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QString());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a surrounding layout would not ask for heightForWidth, and wrapped rows
    // would be measured at the wrong width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The viewport is watched rather than the area itself, because a vertical scroll bar that
    // appears can narrow the viewport while the area keeps its size.
    viewport()->installEventFilter(this);
}

bool FitScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The rows are as wide as the sheet shows them, whatever one of them would like: a row that
    // asks for more (a long text pasted into a field) never pushes the others out of sight.
    if (watched == viewport() && event->type() == QEvent::Resize) keepContentWidth();
    // Every event goes on to the base class: QScrollArea follows its content's size and layout
    // requests through this same function.
    return QScrollArea::eventFilter(watched, event);
}

void FitScrollArea::keepContentWidth()
{
    // Not before the viewport has a width: a content capped at nothing would stay so until the next resize.
    if (QWidget* content = widget(); content && viewport()->width() > 0) content->setMaximumWidth(viewport()->width());
}

int FitScrollArea::heightForWidth(int width) const
{
    const QWidget* content = widget();
    // Without a content widget, or with one that has no layout, there is nothing to measure and
    // the area asks for no height.
    if (!content || !content->layout()) return 0;
    const QLayout* layout = content->layout();
    // Both totals include the layout's margins. The height depends on the width only if some row's
    // does, for instance one with wrapping text.
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

QSize FitScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    const int width = content && content->layout() ? content->layout()->totalSizeHint().width() : 0;
    // The height is asked for at the preferred width just found, so the two numbers of the hint
    // belong together.
    return {width, heightForWidth(width)};
}

EntrySheetBody::EntrySheetBody(double maxHeight, QWidget* parent)
    : QWidget(parent), m_fit(new FitHeight({.minHeight = T::entrySheet::bodyMinHeight, .maxHeight = maxHeight}, this)),
      m_scroll(new FitScrollArea(this)), m_content(new QWidget), m_rows(new QVBoxLayout(m_content))
{
    m_rows->setContentsMargins(T::spacing::xxl, T::spacing::s, T::spacing::xxl, T::entrySheet::bodyBottomPadding);
    m_rows->setSpacing(T::spacing::block);
    m_content->setAutoFillBackground(false);
    // The rows' layout requests arrive at this widget; the filter turns them into contentResized.
    m_content->installEventFilter(this);
    // The content was created without a parent; from here the scroll area owns it.
    m_scroll->setWidget(m_content);
    // setWidget turns the content's background on; the sheet's own colour shows through instead.
    m_content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_fit->addWidget(m_scroll);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void EntrySheetBody::addWidget(QWidget* row) { m_rows->addWidget(row); }

void EntrySheetBody::setMaxHeight(double maxHeight)
{
    auto params = m_fit->params();
    params.maxHeight = maxHeight;
    m_fit->setParams(params);
    // A new cap can change the sheet's height just as a changed row can, so it is announced by the
    // same signal.
    Q_EMIT contentResized();
}

double EntrySheetBody::maxHeight() const { return m_fit->params().maxHeight; }

int EntrySheetBody::heightForWidth(int width) const { return m_fit->heightForWidth(width); }

QSize EntrySheetBody::sizeHint() const { return m_fit->sizeHint(); }

void EntrySheetBody::remeasure()
{
    // The layout item of the scroll area keeps the height it answered last; drop it.
    m_rows->invalidate();
    // The caches are dropped from the inside out: the rows' layout, the scroll area's item, then
    // the layout holding it. A stale one at any level would answer with the old height.
    m_scroll->updateGeometry();
    m_fit->invalidate();
}

bool EntrySheetBody::eventFilter(QObject* watched, QEvent* event)
{
    // The rows' own layout request: their layout was invalidated when it was posted and measures
    // them anew as the request is handled, so only what keeps their measure outside them (the
    // scroll area's item in the body) is dropped. Invalidating the rows here would post the next
    // request from this one, and an open sheet would lay itself out without end.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        m_scroll->updateGeometry();
        Q_EMIT contentResized();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- EntrySheet

namespace {

// Shared by both kinds of sheet. It opens a painter on the widget, so it may be called only from
// that widget's paintEvent.
void paintSheetBackground(QWidget* sheet)
{
    QPainter painter(sheet);
    painter.fillRect(sheet->rect(), PaintContext::current(sheet).color(T::sheetBackground()));
}

}  // namespace

EntrySheet::EntrySheet(QWidget* parent, double width, double maxHeight)
    : QDialog(parent), m_cancel(new SheetCloseButton({}, this)), m_save(new EntrySaveButton(this)),
      m_body(new EntrySheetBody(maxHeight, this)), m_width(int(width))
{
    setWindowModality(Qt::WindowModal);
    setFixedWidth(int(width));
    keepSheetPlaced(this);
    returnKeysOnClose(this);
    m_cancel->setObjectName(QStringLiteral("sheetCancel"));
    m_save->setObjectName(QStringLiteral("sheetSave"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    m_header = new QHBoxLayout(header);
    m_header->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::m);
    m_header->setSpacing(T::spacing::ml);
    m_header->addWidget(m_cancel, 0, Qt::AlignVCenter);
    // The stretch at index 1 pushes the save button to the far end and holds the place that
    // setCenter fills.
    m_header->addStretch(1);
    m_header->addWidget(m_save, 0, Qt::AlignVCenter);
    column->addWidget(header);
    column->addWidget(m_body);

    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Saving only reports the wish and leaves the sheet open; the close button, by contrast,
    // rejects the dialog itself.
    connect(m_save, &QAbstractButton::clicked, this, &EntrySheet::saveRequested);
    // Queued, because the signal is emitted while the rows' layout request is still being
    // delivered; the sheet resizes once that has finished.
    connect(m_body, &EntrySheetBody::contentResized, this, &EntrySheet::fitHeight, Qt::QueuedConnection);
    connect(&Theme::shared(), &Theme::changed, this, qOverload<>(&QWidget::update));
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] {
        refreshSave();
        fitHeight();
    });
    refreshSave();
    // Comes last, as it reads the header from the layout and the height from the body.
    fitHeight();
}

void EntrySheet::setCenter(QWidget* center)
{
    if (m_center) {
        m_header->removeWidget(m_center);
        m_center->deleteLater();
    } else {
        // The first call turns cancel, stretch, save into cancel, save, and the insertion below
        // puts the centre at index 1. takeAt hands the item over, hence the delete. Later calls
        // find the previous centre there and must not take an item by index.
        delete m_header->takeAt(1);  // the stretch that held the place
    }
    m_center = center;
    m_header->insertWidget(1, center, 1);
}

void EntrySheet::addContent(QWidget* row) { m_body->addWidget(row); }

void EntrySheet::setCanSave(bool canSave)
{
    m_canSave = canSave;
    refreshSave();
}

void EntrySheet::setSaving(bool isSaving)
{
    m_isSaving = isSaving;
    refreshSave();
}

void EntrySheet::setSaveLabel(const QString& saveLabel)
{
    m_saveLabel = saveLabel;
    refreshSave();
}

// The one way to the save button's state. The cancel text is looked up again each time too, which
// is how a change of language reaches both buttons.
void EntrySheet::refreshSave()
{
    m_cancel->setLabel(kitText(QStringLiteral("common.cancel")));
    m_save->setState(m_canSave, m_isSaving, m_saveLabel);
}

void EntrySheet::fitHeight()
{
    // Never past the screen: what does not fit scrolls in the body.
    const QSize limit = sheetSizeLimit(this);
    // m_width stays the wished width, so a sheet narrowed by a small screen can widen again: 520
    // under a limit of 480 gives 480, and under a later limit of 900 gives 520.
    setFixedWidth(std::min(m_width, limit.width()));
    // Item 0 is the header, because the constructor adds it to the column before the body.
    const int header = layout()->itemAt(0)->sizeHint().height();
    // Passes on the tallest the sheet can become, not its present height: a header of 60 and a
    // body cap of 500.5 give 561, or 540 if the screen limit is 540.
    setSheetReach(this, std::min(header + int(std::ceil(m_body->maxHeight())), limit.height()));
    // Must follow the width set above, since the rows are measured at width() and wrapped text
    // grows taller as the sheet narrows.
    setFixedHeight(std::min(header + m_body->heightForWidth(width()), limit.height()));
}

void EntrySheet::present()
{
    // Rows measured as they will be drawn (polished, in their fonts), so the sheet opens at the
    // height it keeps and is centred with it.
    ensurePolished();
    m_body->remeasure();
    fitHeight();
    // open returns at once; the outcome arrives through the dialog's signals.
    open();
}

// Takes precedence over the search for a typed field. If the widget is gone by the time the sheet
// shows, the search is used after all.
void EntrySheet::setFirstFocus(QWidget* field) { m_firstFocus = field; }

QWidget* EntrySheet::firstTypedField() const
{
    // In the order Tab reaches them.
    QWidget* content = m_body->scrollArea()->widget();
    if (!content) return nullptr;
    // The focus chain is a ring, so the walk ends on coming back to the sheet. It also passes the
    // header's buttons, which the test for the content's descendants leaves out.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Visibility is asked relative to the sheet, so the answer does not depend on the sheet
        // itself being on screen. Widgets focused by click alone are passed over.
        if (!content->isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (const auto* field = qobject_cast<const QLineEdit*>(w); field && !field->isReadOnly()) return w;
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(w); text && !text->isReadOnly()) return w;
    }
    return nullptr;
}

void EntrySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The sheet takes the keyboard as it opens, also when what opened it was another window (the
    // tray's panel) and its parent was brought to the front a moment before: the parent's
    // activation must not leave the keys with a window the sheet blocks.
    QTimer::singleShot(0, this, [this] {
        // The sheet may have been closed before the event loop gets here; a hidden one must not be
        // raised.
        if (!isVisible()) return;
        raise();
        if (!isActiveWindow()) activateWindow();
    });
    // After the dialog's own choice of a first widget (its first stop, the ✕), which runs as it
    // shows: what is typed as the sheet opens goes into a field, never to the ✕.
    QPointer<QWidget> first = m_firstFocus ? m_firstFocus.data() : firstTypedField();
    // With no field to type in, the dialog's own choice of first focus stands.
    if (first)
        QTimer::singleShot(0, first, [field = first] {
            // The field can have been hidden in the meantime. This focus reason, unlike the Tab
            // one, does not make a line edit select its text.
            if (field && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
        });
}

void EntrySheet::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier, so it counts as plain. Return with
    // Shift or Control goes on to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Return saves while the form can be saved; otherwise it does nothing at all.
            if (m_save->isEnabled()) m_save->click();
            // Accepted even when nothing was saved, so the key goes neither to QDialog's default
            // button handling nor to a parent.
            event->accept();
            return;
        }
    }
    // Escape takes this way, and QDialog rejects the sheet on it.
    QDialog::keyPressEvent(event);
}

void EntrySheet::paintEvent(QPaintEvent*) { paintSheetBackground(this); }

void EntrySheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) refreshSave();
    QDialog::changeEvent(event);
}

// ---- DetailSheet

DetailSheet::DetailSheet(const QString& title, const QString& subtitle, QWidget* parent, double width, double maxHeight)
    : QDialog(parent), m_header(new QWidget(this)), m_close(new SheetCloseButton({}, m_header)),
      m_title(new EntrySheetTitle(title, subtitle, m_header)), m_body(new EntrySheetBody(maxHeight, this)),
      m_width(int(width))
{
    setWindowModality(Qt::WindowModal);
    setFixedWidth(int(width));
    keepSheetPlaced(this);
    returnKeysOnClose(this);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_body);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_body, &EntrySheetBody::contentResized, this, &DetailSheet::fitHeight, Qt::QueuedConnection);
    connect(&Theme::shared(), &Theme::changed, this, qOverload<>(&QWidget::update));
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] {
        m_close->setLabel(kitText(QStringLiteral("common.cancel")));
        fitHeight();
    });
    m_close->setLabel(kitText(QStringLiteral("common.cancel")));
    fitHeight();
}

void DetailSheet::setTrailing(QWidget* trailing)
{
    // The widget replaced is deleted, and null simply removes it. Deletion is deferred, so a
    // trailing button may replace itself from its own click.
    if (m_trailing) m_trailing->deleteLater();
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(m_header);
        // Changing a widget's parent hides it, so it has to be shown again.
        trailing->show();
    }
    fitHeight();
}

void DetailSheet::addContent(QWidget* row) { m_body->addWidget(row); }

void DetailSheet::fitHeight()
{
    // The tallest of the three sets the row: a button of 38, a title of 44 and a trailing control
    // of 30 give 44.
    const int row = std::max({T::entrySheet::headerButtonSide, m_title->sizeHint().height(), m_trailing ? m_trailing->sizeHint().height() : 0});
    // Fixed before the sums below, which read the header's height back.
    m_header->setFixedHeight(T::spacing::block + row + T::spacing::m);
    const QSize limit = sheetSizeLimit(this);
    setFixedWidth(std::min(m_width, limit.width()));
    setSheetReach(this, std::min(m_header->height() + int(std::ceil(m_body->maxHeight())), limit.height()));
    setFixedHeight(std::min(m_header->height() + m_body->heightForWidth(width()), limit.height()));
    // Called directly, since a new trailing widget need not change the sheet's size and then no
    // resize event would come.
    placeHeader();
}

// The header has no layout; its children are placed here by hand. The title needs no mirroring
// because its strip is symmetric: in a width of 400 it runs from 126 to 274, leaving 126 on either
// side.
void DetailSheet::placeHeader()
{
    const int w = width();
    const int rowTop = 14, rowHeight = m_header->height() - 14 - 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect's right edge is left plus width minus one, hence the extra 1. In a width of 400, a
    // button at 16 that is 38 wide has its right at 53 and moves to 346, again 16 from the edge.
    const auto mirrored = [&](QRect r) { return rtl ? QRect(w - r.right() - 1, r.top(), r.width(), r.height()) : r; };
    // Centred in the row: a header of 66 leaves a row of 44, so the button's top is 14 + 3 = 17.
    m_close->setGeometry(mirrored(QRect(16, rowTop + (rowHeight - 38) / 2, 38, 38)));
    // Kept clear of the controls at both ends, so a long title never runs under them.
    m_title->setGeometry(16 + 110, rowTop, std::max(0, w - 32 - 220), rowHeight);
    if (m_trailing) {
        const QSize t = m_trailing->sizeHint();
        m_trailing->setGeometry(mirrored(QRect(w - 16 - t.width(), rowTop + (rowHeight - t.height()) / 2, t.width(), t.height())));
    }
}

void DetailSheet::present()
{
    ensurePolished();
    // Polishing settles the fonts, so the rows are measured after it and the height is fixed from
    // that measure before the window opens.
    m_body->remeasure();
    fitHeight();
    open();
}

void DetailSheet::paintEvent(QPaintEvent*) { paintSheetBackground(this); }

void DetailSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The title's width and whatever sits at the right edge depend on the sheet's width.
    placeHeader();
}

void DetailSheet::changeEvent(QEvent* event)
{
    // Only the sides are swapped; no height changes, so fitHeight is not needed.
    if (event->type() == QEvent::LayoutDirectionChange) placeHeader();
    QDialog::changeEvent(event);
}

}  // namespace pennrook::ui

#include "moc_EntrySheet.cpp"
