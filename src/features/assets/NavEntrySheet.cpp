/*
 * Lets the user enter a fund's price per unit by hand or take it from a picture of a price page.
 * One refresh method derives the preview, the notices and Save's availability from the field, the
 * stored holding and the state of the reading. A picture from a file, the clipboard or a drop goes
 * through loading, decoding and text recognition, entering at the stage that fits its form, and a
 * price found in the text is offered on a button before it reaches the field. Every new picture
 * raises a generation number, and a stage that wakes up with an older number stops. Saving goes
 * through the asset actions and closes the sheet on success.
 */
#include "features/assets/NavEntrySheet.h"

#include "interface/AreaContext.h"
#include "interface/AssetActions.h"
#include "interface/DocumentView.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/assets/AmountText.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/NavText.h"
#include "model/document/AppData.h"
#include "platform/PoolWork.h"
#include "platform/TextRecognition.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/FileChooser.h"
#include "ui/tokens/Assets.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::assets {

namespace {

using locale::localize;
namespace T = ui::DesignTokens;
using ui::FontWeight;
using ui::TextLines;

constexpr double kNavFormWidth = T::assets::navFormWidth;
constexpr double kNavFormMaxHeight = T::assets::navFormMaxHeight;
constexpr double kNavFigureSize = T::assets::navFigureSize;
constexpr double kNavBoxDash = T::assets::navBoxDash;
constexpr double kNavBoxGap = T::assets::navBoxGap;
constexpr double kNavBoxBorder = T::assets::navBoxBorder;
constexpr double kNavTileSize = T::assets::navTileSize;
constexpr double kNavTileRadius = T::assets::navTileRadius;
constexpr double kNavBoxTitleSize = T::assets::navBoxTitleSize;

// The picture formats a price page comes in, by the types the clipboard and a drop name them.
const QStringList& navPictureTypes()
{
    // The same list filters the file chooser and is searched in order for pasted and dropped data.
    // When several formats are offered the first match is taken, so PNG comes before JPEG.
    static const QStringList types{QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/bmp"),
                                   QStringLiteral("image/gif"), QStringLiteral("image/webp"), QStringLiteral("image/tiff")};
    return types;
}

// The bytes of a picture of this computer, none when it is no regular file or larger than the cap.
std::optional<QByteArray> readNavPictureFile(const QString& path)
{
    const QFileInfo info(path);
    // The size is tested before opening, so an oversized file is turned down without reading it,
    // and isFile keeps out folders.
    if (!info.isFile() || info.size() > NavEntrySheet::kMaxPictureBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The file may have grown since its size was asked. Reading one byte past the cap is enough to
    // notice: a file of exactly the cap passes, while a longer one yields cap + 1 bytes and is
    // refused, and memory use stays bounded either way.
    QByteArray bytes = file.read(NavEntrySheet::kMaxPictureBytes + 1);
    if (bytes.size() > NavEntrySheet::kMaxPictureBytes) return std::nullopt;
    return bytes;
}

// Made outside the coroutine that uses them: g++ 12 cannot build their default languages inside one.
platform::RecognitionOptions navRecognitionOptions() { return {}; }

}  // namespace

// ---- NavPictureBox

NavPictureBox::NavPictureBox(NavEntrySheet* sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("navPictureBox"));
    // Without this Qt would deliver none of the drag and drop events handled below.
    setAcceptDrops(true);
    ui::followTheme(this);
}

void NavPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // A pen is centred on its path, so half of the border would fall outside the widget and be cut
    // off. Moving the outline in by half the border keeps the whole stroke visible.
    const QRectF outer = QRectF(rect()).adjusted(kNavBoxBorder / 2, kNavBoxBorder / 2, -kNavBoxBorder / 2, -kNavBoxBorder / 2);
    const QPainterPath shape = ui::paint::continuousRect(outer, T::surfaceCard::largeRadius);
    ui::paint::fillPath(painter, shape, ctx.color(T::cardSurface()));
    const QColor edge = m_targeted ? ctx.color(ui::AccentStore::shared().color())
                                   : ui::withOpacity(ctx.color(T::inkTertiary()), 0.5);
    QPen pen(edge, kNavBoxBorder);
    // Qt measures dash patterns in pen widths, not pixels, hence the division. A dash of 6 pixels
    // drawn with a pen of 1.5, for instance, has to be given as 4.
    pen.setDashPattern({kNavBoxDash / kNavBoxBorder, kNavBoxGap / kNavBoxBorder});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

// Takes a drag whose first URL is a local file or that carries one of the picture formats. The
// file's type is not examined here; a file that is no picture is found out when it is decoded. The
// accent border stays on until the drag leaves or drops.
void NavPictureBox::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    bool usable = false;
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        usable = !urls.isEmpty() && urls.front().isLocalFile();
    }
    for (const QString& type : navPictureTypes()) usable = usable || data->hasFormat(type);
    if (!usable) {
        event->ignore();
        return;
    }
    m_targeted = true;
    update();
    event->acceptProposedAction();
}

void NavPictureBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_targeted = false;
    update();
    QWidget::dragLeaveEvent(event);
}

// Qt sends no leave event after a drop, so the highlight has to be cleared here too.
void NavPictureBox::dropEvent(QDropEvent* event)
{
    m_targeted = false;
    update();
    if (m_sheet->handleDrop(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

// ---- NavEntrySheet

NavEntrySheet::NavEntrySheet(app::AreaContext& app, app::DocumentView& store, QString assetID, QWidget* parent)
    : EntrySheet(parent, kNavFormWidth, kNavFormMaxHeight), m_app(app), m_store(store), m_assetID(std::move(assetID)),
      m_navDate(store.dayClock().today())
{
    setObjectName(QStringLiteral("navEntrySheet"));
    connect(this, &ui::EntrySheet::saveRequested, this, &NavEntrySheet::save);
    // The holding can be absent, for example while no document is loaded. The title then has an
    // empty name and the field shows 0 as its placeholder.
    const std::optional<model::Asset> found = asset();
    m_title = new ui::EntrySheetTitle(localize(u"price.navTitle"), found ? found->name : QString(), this);
    setCenter(m_title);

    // The price and its caption.
    auto* block = new QWidget(this);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, T::spacing::xxs, 0, 0);
    blockColumn->setSpacing(T::assets::navBlockSpacing);
    auto* figure = new QHBoxLayout;
    figure->setSpacing(0);
    figure->addStretch(1);
    m_symbol = new ui::ThemedLabel(currency::currencySymbol(currency::displayCurrencyCode()), kNavFigureSize,
                                   FontWeight::semibold, T::inkTertiary(), TextLines::single, block);
    figure->addWidget(m_symbol, 0, Qt::AlignBaseline);
    m_field = new ui::BareLineEdit(kNavFigureSize, FontWeight::semibold, block);
    m_field->setObjectName(QStringLiteral("navField"));
    m_field->setAccessibleName(localize(u"price.manualNav"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setLetterSpacing(-0.8);
    // The present manual price, converted at the display rate, appears as a placeholder and not as
    // text. The field therefore starts empty, and the old price is not taken for something the
    // user typed.
    const QString current = found ? model::assets::displayRateText(found->manualPrice, currency::displayRate()) : QString();
    m_field->setPlaceholderText(current.isEmpty() ? QStringLiteral("0") : current);
    connect(m_field, &QLineEdit::textChanged, this, &NavEntrySheet::setNavText);
    figure->addWidget(m_field, 0, Qt::AlignBaseline);
    figure->addStretch(1);
    blockColumn->addLayout(figure);
    auto* caption = new ui::ThemedLabel(localize(u"price.manualNav"), T::typeSize::subheadline, FontWeight::regular,
                                        T::inkTertiary(), TextLines::single, block);
    caption->setAlignment(Qt::AlignCenter);
    blockColumn->addWidget(caption);
    addContent(block);
    m_issue = new ui::EntryIssueLine(this);
    m_issue->setObjectName(QStringLiteral("navIssue"));
    addContent(m_issue);

    auto* dateTokens = new ui::EntryTokens(true, this);
    m_date = new ui::EntryDateToken(m_navDate, dateTokens);
    m_date->setObjectName(QStringLiteral("navDate"));
    m_date->setAccessibleName(localize(u"price.manualNavDate"));
    connect(m_date, &ui::EntryDateToken::dateChanged, this, &NavEntrySheet::setNavDate);
    dateTokens->addWidget(m_date);
    addContent(dateTokens);

    m_lastSet = new ui::EntryHint(QString(), Qt::AlignCenter, this);
    m_lastSet->setObjectName(QStringLiteral("navLastSet"));
    addContent(m_lastSet);
    m_preview = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(),
                                    TextLines::single, this);
    m_preview->setObjectName(QStringLiteral("navPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    addContent(m_preview);

    // The picture box.
    m_box = new NavPictureBox(this, this);
    auto* boxColumn = new QVBoxLayout(m_box);
    boxColumn->setContentsMargins(T::spacing::xxl, T::assets::navBoxVerticalPadding, T::spacing::xxl, T::assets::navBoxVerticalPadding);
    boxColumn->setSpacing(T::spacing::m);
    boxColumn->addWidget(new ui::IconTile(QStringLiteral("photo.on.rectangle"), T::chartPalette().value(3), kNavTileSize,
                                          kNavTileRadius, m_box),
                         0, Qt::AlignHCenter);
    auto* boxTitle = new ui::ThemedLabel(localize(u"price.navFromScreenshot"), kNavBoxTitleSize, FontWeight::semibold,
                                         T::inkPrimary(), TextLines::single, m_box);
    boxTitle->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(boxTitle);
    auto* boxHint = new ui::ThemedLabel(localize(u"mac.assetsNavScreenshotHint"), T::typeSize::subheadline,
                                        FontWeight::regular, T::inkTertiary(), TextLines::wrapped, m_box);
    boxHint->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(boxHint);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(T::spacing::m);
    buttons->addStretch(1);
    auto* choose = new ui::PNCapsuleButton(localize(u"mac.chooseImage"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false},
                                           m_box);
    choose->setSystemImage(QStringLiteral("photo"));
    choose->setObjectName(QStringLiteral("chooseImage"));
    connect(choose, &QAbstractButton::clicked, this, &NavEntrySheet::chooseImage);
    buttons->addWidget(choose);
    auto* paste = new ui::PNCapsuleButton(localize(u"mac.pasteImage"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false},
                                          m_box);
    paste->setSystemImage(QStringLiteral("doc.on.clipboard"));
    paste->setObjectName(QStringLiteral("pasteImage"));
    connect(paste, &QAbstractButton::clicked, this, &NavEntrySheet::pasteImage);
    buttons->addWidget(paste);
    buttons->addStretch(1);
    boxColumn->addSpacing(T::spacing::xs);
    boxColumn->addLayout(buttons);
    boxColumn->addSpacing(T::spacing::xxs);

    // The busy row, the button with the read price and the problem text share the box. All three
    // are built here, and refresh() decides which of them are visible.
    m_readingRow = new QWidget(m_box);
    m_readingRow->setObjectName(QStringLiteral("navReading"));
    auto* readingRow = new QHBoxLayout(m_readingRow);
    readingRow->setContentsMargins(0, 0, 0, 0);
    readingRow->setSpacing(T::spacing::m);
    readingRow->addStretch(1);
    auto* spinner = new QProgressBar(m_readingRow);
    // Equal limits of 0 make the bar a busy indicator, since recognition reports no progress to
    // show.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(T::assets::navSpinnerWidth, T::assets::navSpinnerHeight);
    readingRow->addWidget(spinner, 0, Qt::AlignVCenter);
    readingRow->addWidget(new ui::ThemedLabel(localize(u"automation.reading"), T::typeSize::subheadline, FontWeight::regular,
                                              T::inkTertiary(), TextLines::single, m_readingRow));
    readingRow->addStretch(1);
    boxColumn->addWidget(m_readingRow);
    // Built without a title; refresh() writes the price into it once one has been read.
    m_useRead = new ui::PNCapsuleButton(QString(), {ui::PNCapsuleButtonStyle::Kind::accent, true, false}, m_box);
    m_useRead->setObjectName(QStringLiteral("useReadNav"));
    connect(m_useRead, &QAbstractButton::clicked, this, &NavEntrySheet::useReadNav);
    boxColumn->addWidget(m_useRead, 0, Qt::AlignHCenter);
    m_problemLabel = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::negative(),
                                         TextLines::wrapped, m_box);
    m_problemLabel->setObjectName(QStringLiteral("navProblem"));
    m_problemLabel->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(m_problemLabel);
    addContent(m_box);

    addContent(new ui::EntryHint(localize(u"mac.textRecognisedMacAppleVision"), Qt::AlignCenter, this));

    // Every change of the document refreshes the sheet, so a renamed holding or a price set
    // elsewhere shows up while it is open. The direct call fills the widgets for the first time
    // and needs all of them to exist.
    connect(&store, &app::DocumentView::stateChanged, this, &NavEntrySheet::refresh);
    refresh();
}

// Searches the current document on each call instead of keeping the holding, so a change or
// removal is noticed. It returns a copy, which stays valid when the document changes afterwards.
std::optional<model::Asset> NavEntrySheet::asset() const
{
    const auto& document = m_store.state();
    if (!document) return std::nullopt;
    for (const model::Asset& a : document->assets)
        if (a.id == m_assetID) return a;
    return std::nullopt;
}

QString NavEntrySheet::navText() const { return m_field->text(); }

// Works out the price from the field's text, the price read from a picture and the display rate.
// An empty result keeps Save off. The issue line in refresh() is given the same three values, so
// both judge the same input.
std::optional<double> NavEntrySheet::validNav() const
{
    return model::assets::parseAmountText(m_field->text(), m_readNav, currency::displayRate());
}

// The argument is ignored because the field itself holds the typed text, and refresh() and
// validNav() read it from there.
void NavEntrySheet::setNavText(const QString&) { refresh(); }

// Nothing that refresh() shows depends on the date, so it is not called here. The date is read
// when saving.
void NavEntrySheet::setNavDate(const QDate& date)
{
    m_navDate = date;
    m_date->setDate(date);
}

// Rebuilds everything visible from the current state, so callers change their fields first and
// then call it. It runs on typing, on document changes, at each stage of a reading and on both
// sides of a save.
void NavEntrySheet::refresh()
{
    const std::optional<model::Asset> found = asset();
    m_title->setTitle(localize(u"price.navTitle"), found ? found->name : QString());
    const std::optional<double> nav = validNav();

    // The field is as wide as what it shows, so the currency symbol stays beside the figure.
    const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
    m_field->setFixedWidth(m_field->fontMetrics().horizontalAdvance(shown) + T::spacing::l);

    m_lastSetText.clear();
    // The line names a price together with its day, so it is left out when either of them is
    // missing.
    if (found && found->manualPrice && found->manualPriceAt) {
        m_lastSetText = localize(u"mac.navLastSet", {{u"price", currency::formatMoney(*found->manualPrice)},
                                                     {u"date", model::assets::longDateText(*found->manualPriceAt,
                                                                                           m_store.dayClock())}});
    }
    m_lastSet->setText(m_lastSetText);
    m_lastSet->setVisible(!m_lastSetText.isEmpty());

    m_previewText.clear();
    if (found && found->units && nav) {
        const double units = *found->units;
        // A whole number of units shows no decimals, so 12.0 appears with 0 digits. Other counts
        // show as many as the model finds for them, but no more than 8.
        const int digits = units == std::round(units) ? 0 : std::min(8, model::assets::unitFractionDigits(units));
        // The value is rounded to a whole amount before it is formatted: 12.5 units at 1001.3 make
        // 12516.25, which is passed on as 12516.
        m_previewText = model::assets::formatUnits(digits, units) + u' '
                        + model::assets::instrumentUnitLabel(found->instrument, locale::assetPhrases(), units) + QStringLiteral(" \u2192 ")
                        + currency::formatMoney(std::round(units * *nav));
    }
    m_preview->setText(m_previewText);
    m_preview->setVisible(!m_previewText.isEmpty());

    m_readingRow->setVisible(m_reading);
    // While a new picture is being read the button stays hidden, so the price of an earlier
    // picture cannot be picked by mistake.
    m_useRead->setVisible(!m_reading && m_readNav.has_value());
    if (m_readNav) m_useRead->setTitle(localize(u"price.navUse", {{u"price", currency::formatMoney(*m_readNav)}}));
    m_problemLabel->setText(m_problem.value_or(QString()));
    m_problemLabel->setVisible(m_problem.has_value());
    m_issue->setIssue(model::assets::amountTextIssue(m_field->text(), m_readNav, currency::displayRate()));
    // Save needs a usable price and no save under way. Since this looks at m_saving, the flag has
    // to be changed before refresh() is called.
    setCanSave(!m_saving && nav.has_value());
}

// The message stays until the next reading starts, because startReading() is where it is cleared.
// Typing in the field does not remove it.
void NavEntrySheet::showProblem(QStringView key)
{
    m_problem = localize(key);
    refresh();
}

// ---- Pictures

void NavEntrySheet::chooseImage()
{
    auto* dialog = ui::makeFileChooser(this, localize(u"mac.chooseImage"));
    dialog->setObjectName(QStringLiteral("navImageChooser"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setMimeTypeFilters(navPictureTypes());
    QPointer<NavEntrySheet> self(this);
    // The chooser is opened without waiting, so the path arrives later through this signal.
    // Cancelling sends none and leaves the sheet as it was.
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        if (self && !path.isEmpty()) self->readFile(path);
    });
    dialog->open();
}

void NavEntrySheet::readFile(const QString& path)
{
    // The number goes up before the new reading starts, which makes one still under way outdated.
    // If reading 4 is decoding when another file is picked, the counter becomes 5, and reading 4
    // stops when it wakes up and finds 4 is not 5.
    const quint64 generation = ++m_readGeneration;
    runReadFile(path, generation);
}

void NavEntrySheet::pasteImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data) {
        // Encoded data is tried before a decoded image, and its bytes go through the capped
        // decoder.
        for (const QString& type : navPictureTypes()) {
            if (!data->hasFormat(type)) continue;
            readBytes(data->data(type));
            return;
        }
        // A picture this application put there itself comes as an image, already decoded: it is
        // read only within the same cap.
        if (data->hasImage()) {
            const QImage image = qvariant_cast<QImage>(data->imageData());
            // The width is widened to 64 bits before multiplying. An image of 50,000 by 50,000 has
            // 2,500,000,000 pixels, more than a 32-bit int can hold, and an overflowed product
            // could slip under the cap.
            if (!image.isNull() && qint64(image.width()) * image.height() <= kMaxPicturePixels) {
                const quint64 generation = ++m_readGeneration;
                runReadImage(image, generation);
                return;
            }
        }
    }
    showProblem(u"mac.thereNoImageClipboard");
}

// Returns whether a reading was started, which the box turns into accepting or ignoring the drop;
// whether the picture holds a price is known later. URLs are looked at before picture data, and
// the first one alone is used.
bool NavEntrySheet::handleDrop(const QMimeData* data)
{
    if (!data) return false;
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        // Only a file of this computer: a dropped web address is never fetched.
        if (urls.isEmpty() || !urls.front().isLocalFile()) return false;
        readFile(urls.front().toLocalFile());
        return true;
    }
    for (const QString& type : navPictureTypes()) {
        if (!data->hasFormat(type)) continue;
        readBytes(data->data(type));
        return true;
    }
    return false;
}

// The coroutine takes its own copy of the bytes, because the clipboard or drop data they came from
// need not last until decoding.
void NavEntrySheet::readBytes(const QByteArray& bytes)
{
    const quint64 generation = ++m_readGeneration;
    runReadBytes(bytes, generation);
}

// Each stage calls this, since a reading may begin with a file, with bytes or with a decoded
// image; within one reading the later calls set the same state again. The previous result and
// message are dropped, and an outdated reading changes nothing.
void NavEntrySheet::startReading(quint64 generation)
{
    if (generation != m_readGeneration) return;
    m_reading = true;
    m_problem.reset();
    m_readNav.reset();
    refresh();
}

QCoro::Task<> NavEntrySheet::runReadFile(QString path, quint64 generation)
{
    QPointer<NavEntrySheet> self(this);
    startReading(generation);
    // The file is read on a pool thread so that a slow disk does not freeze the window. The task
    // holds a copy of the path and uses nothing of the sheet, which belongs to the interface
    // thread.
    auto read = [path] { return readNavPictureFile(path); };
    std::optional<QByteArray> bytes = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(read));
    // The sheet may be gone or a newer picture chosen by now. The pointer has to be tested first,
    // because the generation is a member of the sheet.
    if (!self || generation != m_readGeneration) co_return;
    if (!bytes) {
        readFailed(platform::RecognitionError::unreadable);
        co_return;
    }
    // The generation is passed on unchanged, so loading, decoding and recognition count as one
    // reading.
    co_await runReadBytes(std::move(*bytes), generation);
}

QCoro::Task<> NavEntrySheet::runReadBytes(QByteArray bytes, quint64 generation)
{
    QPointer<NavEntrySheet> self(this);
    startReading(generation);
    // The picture's size is checked from its header before any pixel is decoded.
    auto decode = [bytes] { return platform::decodeImageCapped(bytes, kMaxPicturePixels); };
    auto image = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(decode));
    if (!self || generation != m_readGeneration) co_return;
    if (!image) {
        readFailed(image.error());
        co_return;
    }
    co_await runReadImage(std::move(*image), generation);
}

QCoro::Task<> NavEntrySheet::runReadImage(QImage image, quint64 generation)
{
    QPointer<NavEntrySheet> self(this);
    startReading(generation);
    platform::RecognitionOptions options = navRecognitionOptions();
    auto lines = co_await platform::recognizeLinesInBackground(std::move(image), std::move(options));
    if (!self || generation != m_readGeneration) co_return;
    QStringList texts;
    // A failed recognition leaves the list empty and so ends in the same message as a picture
    // without text.
    if (lines) {
        for (const platform::RecognizedLine& line : *lines) texts.append(line.text);
    }
    takeReadText(texts);
}

// Outside the coroutines: g++ 12 miscompiles string literals in a coroutine's body.
void NavEntrySheet::readFailed(platform::RecognitionError error)
{
    // Cleared before the message is shown, because showProblem() refreshes the sheet and would
    // otherwise leave the busy row visible.
    m_reading = false;
    showProblem(error == platform::RecognitionError::tooLarge ? u"mac.navPictureTooLarge" : u"mac.fileIsnTImagePennrook");
}

// Ends a reading in one of three ways: no text, text without a price, or a price. A price that was
// found is merely offered on the button; the field keeps its text until the user accepts.
void NavEntrySheet::takeReadText(const QStringList& lines)
{
    m_reading = false;
    if (lines.isEmpty()) {
        showProblem(u"mac.noTextFoundImage");
        return;
    }
    m_readNav = model::assets::extractNav(lines);
    if (!m_readNav) {
        showProblem(u"price.navNotFound");
        return;
    }
    refresh();
}

// Writes the read price into the field at the display rate, and the field's change signal then
// refreshes the sheet. The read value is kept, since validNav() hands it to the parser along with
// the text.
void NavEntrySheet::useReadNav()
{
    if (!m_readNav) return;
    m_field->setText(model::assets::displayRateText(m_readNav, currency::displayRate()));
}

// ---- Saving

void NavEntrySheet::save()
{
    const std::optional<double> nav = validNav();
    if (!nav || m_saving) return;
    // Set before the coroutine starts, so a second request during the wait is turned away by the
    // check above. Price and date are passed as values, and edits made meanwhile do not alter what
    // is being saved.
    m_saving = true;
    setSaving(true);
    refresh();
    runSave(*nav, m_navDate);
}

QCoro::Task<> NavEntrySheet::runSave(double nav, QDate date)
{
    QPointer<NavEntrySheet> self(this);
    app::AreaContext* model = &m_app;
    const QString assetId = m_assetID;
    auto saving = model->assets().setFundNAV(assetId, nav, date);
    const app::RecordSaveResult result = co_await std::move(saving);
    // Closing the sheet does not undo a save already requested; the result is simply not shown
    // when the sheet no longer exists.
    if (!self) co_return;
    m_saving = false;
    setSaving(false);
    // The message of the latest result is passed on whether or not it was saved, replacing the one
    // from an earlier attempt. After a refusal the sheet stays open with the typed price, ready
    // for another try.
    m_issue->setSaveRefusal(result.message());
    refresh();
    if (result.saved) accept();
}

}  // namespace pennrook::features::assets

#include "moc_NavEntrySheet.cpp"
