/*
 * Takes a card statement as a PDF or as pasted text, turns it into rows the user can check, and
 * sends the chosen rows to the app. The sheet has two steps that share one window: upload, where a
 * file, a drop, a password or pasted text starts read, and review, which applyReading opens once
 * it has rows. Reading, row building and importing are coroutines, so each checks after its wait
 * that the sheet still exists. m_loading and m_importing keep a second run from starting
 * meanwhile. refresh sets what each step shows, while refreshReview writes the review's texts and
 * follows the row model's edits.
 */
#include "features/cards/StatementImportSheet.h"

#include "features/cards/StatementReaders.h"
#include "features/cards/StatementReviewList.h"
#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "interface/DocumentView.h"
#include "currency/CardCurrency.h"
#include "currency/MoneyText.h"
#include "ui/page/ShellKit.h"
#include "ui/page/WalletRows.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/StateValidation.h"
#include "model/document/AppData.h"
#include "platform/PdfDocument.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "locale/Localize.h"
#include "ui/entry/FileChooser.h"
#include "ui/tokens/Cards.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace pennrook::features {

namespace T = ui::DesignTokens;

using namespace pennrook::ui;
using locale::localize;

namespace {

// The drop zone's rounded panel: the surface at rest, an accent wash and dashed edge under a drag.
// While a statement can be chosen the whole panel is a button for the file chooser: a click, or
// Return or Space once it has the keyboard focus (Tab reaches it, a click does not take it).
class DropZone : public QWidget {
public:
    DropZone(std::function<void()> choose, QWidget* parent) : QWidget(parent), m_choose(std::move(choose))
    {
        setMinimumHeight(T::statementImport::dropZoneMinHeight);
        setAccessibleName(localize(u"cards.importChooseFile"));
    }
    void setTargeted(bool targeted)
    {
        m_targeted = targeted;
        update();
    }
    // Called from refresh, so the panel stops being a button while a reading runs and becomes one
    // again afterwards. With NoFocus, Tab passes over it.
    void setChoosable(bool choosable)
    {
        m_choosable = choosable;
        setFocusPolicy(choosable ? Qt::TabFocus : Qt::NoFocus);
        if (choosable) setCursor(Qt::PointingHandCursor);
        else unsetCursor();
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press only arms the click; the chooser opens on release. Other buttons, and a press
        // while nothing can be chosen, go to the base class.
        if (m_choosable && event->button() == Qt::LeftButton) {
            m_pressed = true;
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release must fall inside the panel, so dragging off it before letting go cancels the
        // click. m_choosable is asked again below because a reading may have begun between press
        // and release.
        const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (click && m_choosable) {
            event->accept();
            m_choose();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Accepting the key keeps it from travelling on to the sheet's own keyPressEvent. Return
        // on the main block and Enter on the number pad are separate keys in Qt, so both are
        // named.
        if (m_choosable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            event->accept();
            m_choose();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // The focus ring is drawn in paintEvent, so gaining or losing focus has to ask for a
        // repaint.
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const PaintContext ctx = PaintContext::current(this);
        // Inset by 1 pixel because the drag outline is 2 pixels wide and centred on this edge:
        // half of it falls outside the box and would otherwise be clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = ctx.color(m_targeted ? accentColor(AccentStore::shared().choice()) : DesignTokens::surface());
        if (m_targeted) fill.setAlphaF(0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, T::surfaceCard::largeRadius, T::surfaceCard::largeRadius);
        if (m_targeted) {
            QPen pen(ctx.color(accentColor(AccentStore::shared().choice())), 2);
            // Dash lengths count in pen widths, so at width 2 this means 6 pixels drawn and 5 left
            // open, before the line caps are added.
            pen.setDashPattern({3, 2.5});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, T::surfaceCard::largeRadius, T::surfaceCard::largeRadius);
        }
        // Focus alone is not enough: the ring promises that Return or Space will act, which holds
        // only while a file can be chosen.
        if (hasFocus() && m_choosable) paint::drawFocusRing(painter, QRectF(rect()), T::surfaceCard::largeRadius, ctx);
    }

private:
    std::function<void()> m_choose;
    bool m_targeted = false;
    bool m_choosable = false;
    bool m_pressed = false;
};

// Goes by the name's last extension, in either case: "June.PDF" passes and "june.pdf.zip" does
// not. The contents are not looked at here; a file that only bears the name is left for the reader
// to report.
bool isPdf(const QString& path) { return QFileInfo(path).suffix().toLower() == QLatin1String("pdf"); }

// The first local PDF among dragged files, in their order.
std::optional<QString> firstPdf(const QMimeData* data)
{
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && isPdf(url.toLocalFile())) return url.toLocalFile();
    return std::nullopt;
}

// What the upload step says about a reading that found nothing.
QString readingFailureText(const std::optional<model::importing::PDFIssue>& issue)
{
    using Issue = model::importing::PDFIssue;
    // No issue means the reading itself went through but gave no rows, which is told apart from a
    // file that could not be read.
    if (!issue) return localize(u"cards.importNoRowsFound");
    switch (*issue) {
    case Issue::unreadable: return localize(u"cards.importPDFOpenFailed");
    // The bounds are said, so that a long statement can be split where it needs to be.
    case Issue::tooLarge:
        // The number comes from the default PdfLimits, divided by 1,048,576 to give megabytes, so
        // the text follows when the bound is changed there.
        return localize(u"mac.importPDFTooLarge", {{u"max", QString::number(platform::PdfLimits{}.maxBytes / (1024 * 1024))}});
    case Issue::tooManyPages:
        return localize(u"mac.importPDFTooManyPages",
                        {{u"max", currency::MoneyNumberFormatters::format(double(platform::PdfLimits{}.maxPages), 0)}});
    case Issue::passwordRequired: return localize(u"cards.importPDFPasswordHint");
    case Issue::incorrectPassword: return localize(u"cards.importPDFWrongPassword");
    case Issue::textRecognitionFailed: return localize(u"cards.importPDFReadFailed");
    // A cancelled reading is not an error to show. applyReading turns this empty text into no
    // error at all.
    case Issue::cancelled: return {};
    }
    return localize(u"cards.importNoRowsFound");
}

}  // namespace

// One set of readers serves all sheets in the process. It is handed out by reference so that the
// functions can be installed from outside; until both are present, canRead is false and the sheet
// only says that reading is unavailable.
StatementImportSheet::Readers& StatementImportSheet::readers()
{
    static Readers installed;
    return installed;
}

StatementImportSheet::StatementImportSheet(model::CreditLine line, QWidget* parent)
    : StatementImportSheet(CurrencyViewContext{}, std::move(line), parent)
{
}

StatementImportSheet::~StatementImportSheet()
{
    // A reading still running stops at its next page; its result finds the sheet gone.
    m_cancel.cancel();
}

// The base class is initialised first, so displayName reads the line before it is moved into
// m_line. The body then builds the upload step, the review step and last calls refresh. That order
// matters, because refresh touches widgets of both steps.
StatementImportSheet::StatementImportSheet(CurrencyViewContext context, model::CreditLine line, QWidget* parent)
    : DetailSheet(localize(u"cards.importStatementTitle"), model::displayName(line), parent, 600, 620),
      m_context(std::move(context)),
      m_line(std::move(line))
{
    setObjectName(QStringLiteral("statementImportSheet"));
    closeButton()->setLabel(localize(u"common.cancel"));
    // The sheet itself takes the drops, so a PDF can be let go anywhere over it; the zone only
    // shows that one would be taken.
    setAcceptDrops(true);

    auto* upload = new QWidget(this);
    m_upload = upload;
    auto* column = new QVBoxLayout(upload);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    auto* zone = new DropZone([this] { chooseFile(); }, upload);
    m_zone = zone;
    m_zone->setObjectName(QStringLiteral("dropZone"));
    auto* z = new QVBoxLayout(m_zone);
    z->setContentsMargins(T::spacing::xxl, T::spacing::xxl, T::spacing::xxl, T::spacing::xxl);
    z->setSpacing(T::spacing::ml);
    z->addStretch();
    m_spinner = new ProgressSpinner(28, m_zone);
    m_spinner->setObjectName(QStringLiteral("readingSpinner"));
    z->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_reading = new ui::KitLabel(localize(u"cards.importParsing"), 14.5, FontWeight::regular, DesignTokens::inkTertiary(), m_zone);
    m_reading->setObjectName(QStringLiteral("readingText"));
    m_reading->setAlignment(Qt::AlignCenter);
    z->addWidget(m_reading);
    // Holds the icon, prompts and button as one block, which refresh swaps with the spinner and
    // reading text depending on m_loading.
    m_idle = new QWidget(m_zone);
    auto* idle = new QVBoxLayout(m_idle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(T::spacing::ml);
    idle->addWidget(new IconTile(QStringLiteral("doc.text"), DesignTokens::inkSecondary(), T::statementImport::idleTileSide,
                                   T::statementImport::idleTileRadius, m_idle), 0, Qt::AlignHCenter);
    m_prompt = new ui::KitLabel(localize(u"cards.importUploadPrompt"), 14.5, FontWeight::semibold, DesignTokens::inkPrimary(), m_idle);
    m_prompt->setObjectName(QStringLiteral("uploadPrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    idle->addWidget(m_prompt);
    m_drop = new ui::KitLabel(localize(u"mac.walletDropPDF"), 13, FontWeight::regular, DesignTokens::inkTertiary(), m_idle);
    m_drop->setAlignment(Qt::AlignCenter);
    idle->addWidget(m_drop);
    idle->addSpacing(T::spacing::s);
    m_choose = new PNCapsuleButton(localize(u"cards.importChooseFile"), {}, m_idle);
    m_choose->setObjectName(QStringLiteral("chooseFileButton"));
    m_choose->setSystemImage(QStringLiteral("folder"));
    idle->addWidget(m_choose, 0, Qt::AlignHCenter);
    z->addWidget(m_idle);
    z->addStretch();
    column->addWidget(m_zone);
    connect(m_choose, &QAbstractButton::clicked, this, &StatementImportSheet::chooseFile);

    // Some reasons take two lines at the sheet's width; they wrap, centred.
    m_errorText = new ThemedLabel(QString(), 13, FontWeight::regular, DesignTokens::negative(), TextLines::wrapped, upload);
    m_errorText->setObjectName(QStringLiteral("importError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_errorText);
    m_unavailable = new ui::KitLabel(localize(u"mac.sheetComingBody"), 13, FontWeight::regular, DesignTokens::inkTertiary(), upload);
    m_unavailable->setObjectName(QStringLiteral("readingUnavailable"));
    m_unavailable->setAlignment(Qt::AlignCenter);
    column->addWidget(m_unavailable);
    // A locked statement: its password, asked for here and used for one reading only.
    m_passwordBlock = new QWidget(upload);
    auto* lock = new QHBoxLayout(m_passwordBlock);
    lock->setContentsMargins(0, 0, 0, 0);
    lock->setSpacing(T::spacing::m);
    lock->addStretch();
    m_password = new QLineEdit(m_passwordBlock);
    m_password->setObjectName(QStringLiteral("pdfPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(localize(u"cards.importPDFPasswordTitle"));
    m_password->setFixedWidth(T::statementImport::passwordWidth);
    lock->addWidget(m_password);
    auto* unlock = new PNCapsuleButton(localize(u"cards.importPDFUnlock"), {PNCapsuleButtonStyle::Kind::accent, true, false}, m_passwordBlock);
    unlock->setObjectName(QStringLiteral("unlockButton"));
    connect(unlock, &QAbstractButton::clicked, this, [this] { unlockWithPassword(m_password->text()); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { unlockWithPassword(m_password->text()); });
    lock->addWidget(unlock);
    lock->addStretch();
    column->addWidget(m_passwordBlock);
    column->addWidget(new EntryHint(localize(u"cards.importUploadHint"), Qt::AlignHCenter, upload));

    m_pasteToggle = new PNCapsuleButton(localize(u"cards.importOrPasteText"), {PNCapsuleButtonStyle::Kind::accent, true, false}, upload);
    m_pasteToggle->setObjectName(QStringLiteral("pasteToggle"));
    connect(m_pasteToggle, &QAbstractButton::clicked, this, [this] { setShowPaste(!m_showPaste); });
    column->addWidget(m_pasteToggle, 0, Qt::AlignHCenter);

    m_pasteBlock = new QWidget(upload);
    auto* paste = new QVBoxLayout(m_pasteBlock);
    paste->setContentsMargins(0, 0, 0, 0);
    paste->setSpacing(T::spacing::l);
    m_pasteField = new ui::MessageField(m_pasteBlock);
    m_pasteField->setObjectName(QStringLiteral("pasteField"));
    m_pasteField->setPlaceholderText(localize(u"cards.importPasteTextPlaceholder"));
    m_pasteField->setFixedHeight(T::statementImport::pasteHeight);
    m_pasteField->setFont(kitFont(T::typeSize::callout, FontWeight::regular));
    // setPasted ends in refresh, which needs the review widgets built further down, so the field
    // must get no text before the constructor is through.
    connect(m_pasteField, &QPlainTextEdit::textChanged, this, [this] { setPasted(m_pasteField->toPlainText()); });
    paste->addWidget(m_pasteField);
    m_parse = new PNCapsuleButton(localize(u"cards.importParseText"), {PNCapsuleButtonStyle::Kind::secondary, false, false}, m_pasteBlock);
    m_parse->setObjectName(QStringLiteral("parseTextButton"));
    connect(m_parse, &QAbstractButton::clicked, this, &StatementImportSheet::parsePastedText);
    paste->addWidget(m_parse, 0, Qt::AlignHCenter);
    column->addWidget(m_pasteBlock);
    addContent(upload);

    buildReview();
    refresh();
}

// Both readers are required, because the sheet offers files and pasted text together. loadPdf and
// parsePastedText each ask only for the one they use.
bool StatementImportSheet::canRead() const { return readers().readPdf && readers().readText; }

void StatementImportSheet::setShowPaste(bool shown)
{
    m_showPaste = shown;
    refresh();
}

void StatementImportSheet::setPasted(const QString& text)
{
    m_pasted = text;
    // Text comes here from the field's own signal or from a caller. When the user types, the two
    // are already equal and the field is left alone, which keeps the caret in place. When a caller
    // sets it, the blocked signal stops setPasted from being entered a second time.
    if (m_pasteField->toPlainText() != text) {
        const QSignalBlocker block(m_pasteField);
        m_pasteField->setPlainText(text);
    }
    refresh();
}

// Returns whether a reading was started, not whether it found anything; the outcome shows later in
// the sheet. While another reading runs, the file is refused without a message.
bool StatementImportSheet::loadPdf(const QString& path)
{
    if (m_loading || !readers().readPdf) return false;
    if (!isPdf(path)) {
        // A file chooser lets a name of any kind be typed; say why it is not read, and where a CSV
        // file goes instead.
        m_error = localize(u"mac.importStatementOnlyPDF",
                           {{u"action", localize(u"dataTransfer.import")}, {u"section", localize(u"dataTransfer.title")}});
        refresh();
        return false;
    }
    // A new file replaces one still waiting for its password, so that a password typed later
    // cannot be applied to the earlier file.
    m_lockedPath.reset();
    // The returned task is dropped on purpose. A QCoro task runs at once up to its first wait and
    // finishes without its handle, so m_loading is already true when this call returns.
    read(true, path, std::nullopt);
    return true;
}

void StatementImportSheet::unlockWithPassword(const QString& password)
{
    // Works only after a reading has left a locked path behind. That path stays set during the new
    // attempt, and refresh hides the password block through m_loading instead. If the password is
    // wrong, read keeps the path and the block comes back for another try.
    if (!m_lockedPath || m_loading || password.isEmpty() || !readers().readPdf) return;
    // The password goes to this one reading and is not kept.
    const QString path = *m_lockedPath;
    m_password->clear();
    read(true, path, password.toUtf8());
}

void StatementImportSheet::parsePastedText()
{
    // An earlier error goes even when nothing is read. Text made only of spaces or line breaks
    // counts as empty, yet text that does pass is handed over untrimmed.
    m_error.reset();
    if (m_pasted.trimmed().isEmpty() || m_loading || !readers().readText) {
        refresh();
        return;
    }
    m_lockedPath.reset();
    read(false, m_pasted, std::nullopt);
}

// The parameters are taken by value because a coroutine outlives the call: references to the
// caller's strings could dangle after the first wait. Both paths meet here, with input being a
// file path for a PDF and the text itself otherwise.
QCoro::Task<> StatementImportSheet::read(bool pdf, QString input, std::optional<QByteArray> password)
{
    m_error.reset();
    m_loading = true;
    refresh();
    QPointer<StatementImportSheet> self(this);
    // input is moved into the reader on the next line, so the path is copied first for the locked
    // case below. Pasted text is copied too but never used as a path.
    const QString path = input;
    auto reading = pdf ? readers().readPdf(std::move(input), std::move(password), m_cancel.token()) : readers().readText(std::move(input));
    const Reading result = co_await std::move(reading);
    // A sheet closed meanwhile keeps nothing of it.
    if (!self) co_return;
    using Issue = model::importing::PDFIssue;
    // Only these two outcomes can be helped by a password, so only they keep the path. Any other
    // result, a success included, forgets it and with it the password prompt.
    if (pdf && result.issue && (*result.issue == Issue::passwordRequired || *result.issue == Issue::incorrectPassword))
        m_lockedPath = path;
    else
        m_lockedPath.reset();
    // m_loading stays true from here into applyReading, which clears it. No member is touched
    // after this last wait, since the sheet may have been destroyed during it.
    auto applying = applyReading(result);
    co_await std::move(applying);
}

QCoro::Task<> StatementImportSheet::applyReading(Reading reading)
{
    // Numbers each result so that a slower, older one can be recognised. If result 1 is still
    // building its rows when result 2 arrives, the counter stands at 2, and result 1 finds 1 != 2
    // and is dropped. A result without rows counts too, so it also outdates a build in progress.
    const quint64 generation = ++m_reviewGeneration;
    // Nothing to review: the sheet stays on its current step with a reason, and rows from an
    // earlier statement are left as they were.
    if (reading.rows.isEmpty()) {
        m_loading = false;
        m_error = readingFailureText(reading.issue);
        if (m_error->isEmpty()) m_error.reset();
        refresh();
        co_return;
    }
    m_loading = true;
    refresh();
    // One copy of the rates serves the duplicate search, the amounts shown and the row editors.
    const currency::FxRates rates = m_context.rates();
    const model::importing::AmountContext amounts = amountContext();
    QPointer<StatementImportSheet> self(this);
    // The card's room is weighed against the document as it is now; an edit made during the
    // review is weighed again by the save.
    auto building = reviewRowsOf(std::move(reading.rows), m_line, amounts, rates, m_context.document());
    ReviewRows built = co_await std::move(building);
    // A sheet closed meanwhile, or a later reading, keeps nothing of it.
    if (!self || generation != m_reviewGeneration) co_return;
    Rows rows = std::move(built.rows);
    // The room, and the recognition flag below, are set before the model gets its rows, because
    // refreshReview reads both and runs on the model's rowsEdited signal.
    m_room = built.room;
    m_loading = false;
    // Only reading.rows was moved out above, so the flag can still be read here.
    m_usedTextRecognition = reading.usedTextRecognition;
    QStringList categories;
    if (const std::optional<model::AppData> document = m_context.document()) categories = document->customCategories.expense;
    const QString displayCode = currency::MoneyDisplay::current().code.toUpper();
    // A currency made only of spaces counts as none. The last input below is true only if the card
    // names a currency other than the display one: " usd " becomes "USD", which differs from "IDR"
    // but not from "USD".
    const bool ownCurrency = m_line.currency && !m_line.currency->trimmed().isEmpty();
    m_reviewModel->setInputs({m_line, amounts, rates, categories, ownCurrency && m_line.currency->trimmed().toUpper() != displayCode});
    // The inputs go in first, so the new rows never sit beside the previous statement's rates and
    // amounts.
    m_reviewModel->setRows(std::move(rows));
    // The step changes only once the rows are in place; until then the upload step stays visible
    // with its spinner.
    m_step = Step::review;
    refresh();
}

const StatementImportSheet::Rows& StatementImportSheet::rows() const { return m_reviewModel->rows(); }

model::importing::AmountContext StatementImportSheet::amountContext() const
{
    model::importing::AmountContext amounts;
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // Display units per rupiah: what a rupiah card's statement amounts are shown in.
    amounts.displayFactor = display.rate > 0 ? display.rate : 1.0;
    const bool ownCurrency = m_line.currency && !m_line.currency->trimmed().isEmpty();
    amounts.inputRate = ownCurrency ? currency::CardCurrency{m_line.currency}.entryRate() : amounts.displayFactor;
    amounts.inputCode = ownCurrency ? m_line.currency->trimmed().toUpper() : display.code.toUpper();
    return amounts;
}

void StatementImportSheet::chooseFile()
{
    if (m_loading || !canRead()) return;
    // One chooser at a time: a second click while it is open brings that one forward.
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    auto* chooser = ui::makeFileChooser(this, localize(u"cards.importChooseFile"), QStringLiteral("PDF (*.pdf)"));
    chooser->setObjectName(QStringLiteral("statementChooser"));
    chooser->setFileMode(QFileDialog::ExistingFile);
    // open returns at once, so the chosen path arrives through this signal. loadPdf checks
    // everything again, because a reading may have been started by a drop while the chooser was
    // open.
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) { loadPdf(path); });
    m_chooser = chooser;
    chooser->open();
}

// Called once, from the constructor, before the first refresh. The model is made before the list
// that shows it. The import button goes in the sheet's trailing slot rather than in the review
// column, which is why refresh has to show and hide it separately.
void StatementImportSheet::buildReview()
{
    m_review = new QWidget(this);
    m_review->setObjectName(QStringLiteral("reviewStep"));
    auto* column = new QVBoxLayout(m_review);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    m_banner = new ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, DesignTokens::inkSecondary(), TextLines::wrapped,
                               m_review);
    m_banner->setObjectName(QStringLiteral("multiCardBanner"));
    column->addWidget(m_banner);
    m_recognitionHint = new ThemedLabel(localize(u"cards.importPDFOCRReviewHint"), T::typeSize::subheadline, FontWeight::regular,
                                        DesignTokens::warning(), TextLines::wrapped, m_review);
    m_recognitionHint->setObjectName(QStringLiteral("recognitionHint"));
    column->addWidget(m_recognitionHint);
    // Said before anything is reviewed: a statement longer than the card can take.
    m_roomNote = new ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, DesignTokens::warning(), TextLines::wrapped,
                                 m_review);
    m_roomNote->setObjectName(QStringLiteral("roomNote"));
    column->addWidget(m_roomNote);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    summaryRow->setSpacing(T::spacing::l);
    m_summary = new ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, DesignTokens::inkTertiary(), TextLines::wrapped,
                                m_review);
    m_summary->setObjectName(QStringLiteral("reviewSummary"));
    summaryRow->addWidget(m_summary, 1);
    m_selectAll = new PNCapsuleButton(QString(), {PNCapsuleButtonStyle::Kind::accent, true, false}, m_review);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    // The button both selects and clears: it asks the model at the click and sets the opposite of
    // "all selected", so a partly ticked list is first ticked in full.
    connect(m_selectAll, &QAbstractButton::clicked, this, [this] { setAllSelected(!m_reviewModel->summary().allSelected); });
    summaryRow->addWidget(m_selectAll, 0, Qt::AlignTop);
    column->addLayout(summaryRow);

    m_reviewModel = new StatementReviewModel(this);
    m_reviewList = new StatementReviewList(m_reviewModel, m_review);
    m_reviewList->setMinimumHeight(T::statementImport::reviewListMinHeight);
    column->addWidget(m_reviewList, 1);
    // Ticking or editing a row leads back to refreshReview, which keeps the counts, the room note
    // and the import button in step with the list.
    connect(m_reviewModel, &StatementReviewModel::rowsEdited, this, &StatementImportSheet::refreshReview);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
    footer->addStretch();
    auto* back = new PNCapsuleButton(localize(u"common.back"), {PNCapsuleButtonStyle::Kind::secondary, true, false}, m_review);
    back->setObjectName(QStringLiteral("backButton"));
    back->setSystemImage(QStringLiteral("chevron.left"));
    connect(back, &QAbstractButton::clicked, this, &StatementImportSheet::backToUpload);
    footer->addWidget(back);
    column->addLayout(footer);
    addContent(m_review);

    m_import = new PNCapsuleButton(QString(), {PNCapsuleButtonStyle::Kind::accent, true, false});
    m_import->setObjectName(QStringLiteral("importButton"));
    connect(m_import, &QAbstractButton::clicked, this, &StatementImportSheet::importSelected);
    setTrailing(m_import);
}

// Works everything out anew from the model's summary and m_room, so it can be called at any time
// once the review is built. refresh does not call it: the one handles visibility by step, the
// other the review's contents.
void StatementImportSheet::refreshReview()
{
    const model::importing::ReviewSummary summary = m_reviewModel->summary();
    const int rowCount = int(m_reviewModel->rows().size());
    // The banner matters only for a statement that covers several cards. It then says whether this
    // card's last four digits are among them; a card without last4 counts as no match.
    if (summary.cards.size() >= 2) {
        const qint64 count = summary.cards.size();
        const bool match = m_line.last4 && summary.cards.contains(*m_line.last4);
        m_banner->setText(match ? localize(u"cards.importMultiCardMatch", {{u"count", count}, {u"last4", *m_line.last4}})
                                : localize(u"cards.importMultiCardNoMatch", {{u"count", count}}));
    }
    m_banner->setVisible(summary.cards.size() >= 2);
    m_recognitionHint->setVisible(m_usedTextRecognition);
    QString text = localize(u"cards.importReviewSummary", {{u"count", qint64(rowCount)}});
    if (summary.duplicates > 0)
        text += QLatin1Char('\n')
                + (summary.duplicates == 1 ? localize(u"cards.importDuplicateSummaryOne")
                                           : localize(u"cards.importDuplicateSummary", {{u"count", qint64(summary.duplicates)}}));
    m_summary->setText(text);
    m_selectAll->setTitle(localize(summary.allSelected ? u"cards.importDeselectAll" : u"cards.importSelectAll"));
    m_import->setTitle(m_importing ? localize(u"cards.importParsing")
                                   : localize(u"cards.importConfirm", {{u"count", qint64(summary.selected)}}));
    // An unset room means no bound is known, so any selection fits. With room for 12 and 15 rows
    // ticked, the import is disabled and the note asks to untick 3. At 12 ticked it is enabled
    // again.
    const bool fits = !m_room || summary.selected <= *m_room;
    m_import->setEnabled(summary.selected > 0 && fits && !m_importing);
    // A statement longer than the card can take: said at once, with what to do about it.
    const auto number = [](qsizetype n) { return currency::MoneyNumberFormatters::format(double(n), 0); };
    const QString most = number(model::StateValidation::maxListElements);
    QString note;
    // The notes go from the strictest case to the mildest: no room at all, too many ticked, then a
    // statement longer than the room although the present choice fits. With room for 20 and 15
    // rows, none applies and the label is hidden.
    if (m_room && *m_room == 0) note = localize(u"mac.importCardFull", {{u"max", most}});
    else if (!fits)
        note = localize(u"mac.importUntickToFit", {{u"max", most}, {u"room", number(*m_room)}, {u"excess", number(summary.selected - *m_room)}});
    else if (m_room && rowCount > *m_room) note = localize(u"mac.importRoomLeft", {{u"max", most}, {u"room", number(*m_room)}});
    m_roomNote->setText(note);
    m_roomNote->setVisible(!note.isEmpty());
}

void StatementImportSheet::setAllSelected(bool selected) { m_reviewModel->setAllSelected(selected); }

void StatementImportSheet::backToUpload()
{
    // The rows and their edits stay until another statement is read.
    m_step = Step::upload;
    refresh();
}

QList<model::wallet::StatementRow> StatementImportSheet::rowsToImport() const
{
    // The rates and the amount context are read at the moment of the call, not taken from the
    // copies given to the review model.
    return model::importing::importRows(m_reviewModel->rows(), m_line, amountContext(), m_context.rates());
}

void StatementImportSheet::importSelected()
{
    // Repeats what the disabled button already prevents, because the Return key and direct calls
    // come here too. m_importing stops a second import of the same rows while the first is on its
    // way.
    if (m_importing || m_step != Step::review) return;
    // More than the card can take is not sent: the save would refuse the whole statement.
    if (m_room && m_reviewModel->summary().selected > *m_room) return;
    QList<model::wallet::StatementRow> rows = rowsToImport();
    if (rows.isEmpty()) return;
    runImport(std::move(rows));
}

QCoro::Task<> StatementImportSheet::runImport(QList<model::wallet::StatementRow> rows)
{
    app::AreaContext* model = m_context.app;
    if (!model) co_return;
    m_importing = true;
    // Run before the wait so that the button is disabled and shows its busy title while the app
    // works.
    refreshReview();
    QPointer<StatementImportSheet> self(this);
    auto importing = model->cards().importStatementRows(std::move(rows), m_line.id);
    const bool done = co_await std::move(importing);
    // Nothing of the sheet may be touched before this check. Closing it does not take back an
    // import already handed to the app.
    if (!self) co_return;
    m_importing = false;
    // A failed import keeps every row and edit; the app says why.
    if (done) {
        close();
        co_return;
    }
    // With m_importing false again, this enables the button for another try, provided the
    // selection still fits.
    refreshReview();
}

// Sets visibility and enabled states from m_step, m_loading, m_showPaste, the error and the
// readers. Whatever changes one of these has to call it afterwards, since nothing here watches
// them.
void StatementImportSheet::refresh()
{
    const bool upload = m_step == Step::upload;
    m_upload->setVisible(upload);
    m_review->setVisible(!upload);
    m_import->setVisible(!upload);
    // Three conditions meet: the upload step, a statement that needs a password, and no reading
    // under way. The last hides the field while the password just given is tried.
    m_passwordBlock->setVisible(upload && needsPassword() && !m_loading);
    m_reading->setVisible(m_loading);
    m_spinner->setVisible(m_loading);
    m_idle->setVisible(!m_loading);
    // The cast holds because the constructor stores a DropZone in m_zone; the class is local to
    // this file.
    static_cast<DropZone*>(m_zone)->setChoosable(canRead() && !m_loading);
    // Without a reader the prompt stays as a description, not a call to click.
    m_prompt->setColor(canRead() ? DesignTokens::inkPrimary() : DesignTokens::inkTertiary());
    // Without a reader there is nothing to choose, drop or paste: the sheet only says so.
    m_choose->setVisible(canRead());
    m_drop->setVisible(canRead());
    m_pasteToggle->setVisible(canRead());
    m_unavailable->setVisible(!canRead());
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
    // m_showPaste keeps the user's choice even while no reader is present; the block shows only
    // when both hold.
    m_pasteBlock->setVisible(m_showPaste && canRead());
    m_parse->setEnabled(canRead() && !m_loading && !m_pasted.trimmed().isEmpty());
}

void StatementImportSheet::keyPressEvent(QKeyEvent* event)
{
    // Return imports the ticked rows, as the sheet's main button would.
    const int key = event->key();
    // Asking the button whether it is enabled reuses the rules of refreshReview: something ticked,
    // within the room, and no import running. Keys a focused child has already handled do not get
    // here.
    if (m_step == Step::review && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_import->isEnabled()) {
        importSelected();
        event->accept();
        return;
    }
    ui::DetailSheet::keyPressEvent(event);
}

void StatementImportSheet::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that holds a PDF lights the zone up; any other is refused as it comes in.
    if (!m_loading && canRead() && firstPdf(event->mimeData())) {
        m_dropTargeted = true;
        static_cast<DropZone*>(m_zone)->setTargeted(true);
        event->acceptProposedAction();
    }
}

void StatementImportSheet::dragLeaveEvent(QDragLeaveEvent*)
{
    // Qt sends either a leave or a drop at the end of an accepted drag, not both, so each handler
    // has to put the highlight out.
    m_dropTargeted = false;
    static_cast<DropZone*>(m_zone)->setTargeted(false);
}

void StatementImportSheet::dropEvent(QDropEvent* event)
{
    m_dropTargeted = false;
    static_cast<DropZone*>(m_zone)->setTargeted(false);
    // The drop is accepted only if a reading really began. loadPdf can still refuse it, for
    // instance when another reading started while the file hung over the sheet. Of several PDFs
    // dropped together, only the first is read.
    if (const std::optional<QString> path = firstPdf(event->mimeData()); path && loadPdf(*path)) event->acceptProposedAction();
}

}  // namespace pennrook::features

#include "moc_StatementImportSheet.cpp"
