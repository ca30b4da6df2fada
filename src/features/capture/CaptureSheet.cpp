/*
 * Shows a sheet that turns a pasted bank message or a picture into one capture, lets the user
 * correct it, then saves it or puts it in the inbox. A text goes through setText and a delay timer
 * to readMessage, a picture through readImage, a file through importFile and then readImage; they
 * meet in showCapture, which fills m_item, m_amountText and m_date. The setters change that state
 * and call refresh, which writes it to the widgets, with m_refreshing keeping the widgets' own
 * signals from coming back as edits. The typed amount and the chosen day stay outside m_item until
 * saveNow or sendToInbox puts them into a copy. Work that waits checks that the sheet still
 * exists, and isCurrent before it uses a result.
 */
#include "features/capture/CaptureSheet.h"

#include "interface/CaptureActions.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "ui/PlainText.h"
#include "interface/CaptureImage.h"
#include "interface/CaptureInbox.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/capture/CaptureParts.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/capture/CaptureReview.h"
#include "model/capture/TransactionParser.h"
#include "model/currency/ExchangeRateForm.h"
#include "model/importing/ReceiptParser.h"
#include "model/transactions/TransactionTexts.h"
#include "platform/AccountGeneration.h"
#include "platform/OutsideText.h"
#include "platform/PoolWork.h"
#include "ui/DesignTokens.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/SheetHost.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxCardToken.h"
#include "ui/page/TxCategoryChips.h"
#include "ui/page/TxWarningHint.h"
#include "ui/entry/FileChooser.h"
#include "ui/page/services/AreaServices.h"
#include "ui/tokens/Capture.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::capture {

using locale::localize;
using model::capture::CaptureSource;
using model::SpendingType;
namespace T = ui::DesignTokens;
namespace CR = model::capture;

namespace {

// The message is read again this long after the last keystroke.
constexpr int kRereadDelayMs = 250;
// Counted after trimming. A text below this length is treated as not yet written: readMessage
// clears the review and shows no problem.
constexpr int kShortestMessage = T::capture::shortestMessage;
// Longer than a text message: an e-mail.
constexpr int kLongestTextMessage = T::capture::longestTextMessage;

// The same pattern is parsed back in showCapture, so the two must change together. 5 March 2024
// gives "2024-03-05".
QString captureDayKey(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// Called on a pool thread by importFile, so it touches no widget and no member of the sheet.
// Anything but a regular file, a file over the limit or one that cannot be opened gives nullopt;
// an empty file gives an empty array, which is left to the image loader to judge.
std::optional<QByteArray> readCaptureFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > app::kMaxCaptureImageBytes) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte past the limit tells a file that grew since its size was read.
    QByteArray bytes = file.read(app::kMaxCaptureImageBytes + 1);
    // A file of exactly the limit passes. With one byte more the read returns limit + 1 bytes and
    // the file is refused.
    if (bytes.size() > app::kMaxCaptureImageBytes) return std::nullopt;
    return bytes;
}

}  // namespace

// A picture, a file or the receipt flag alone is enough for receipt mode; otherwise the sheet
// opens on the message box. Picture and file are both carried over, and the constructor prefers
// the picture when both are there.
CaptureSheet::Start CaptureSheet::Start::ofRequest(const app::CaptureRequest& request, quint64 generation)
{
    Start s;
    s.mode = !request.image.isNull() || !request.file.isEmpty() || request.receipt ? Mode::receipt : Mode::message;
    s.text = request.text;
    s.image = request.image;
    s.file = request.file;
    s.generation = generation;
    return s;
}

// Reopens an existing capture. Because initialCapture is set, the constructor shows the stored
// values and does not read the text again; a missing rawText becomes an empty message box.
CaptureSheet::Start CaptureSheet::Start::ofCapture(const model::capture::CapturedTransaction& capture, quint64 generation)
{
    Start s;
    s.mode = capture.source == CaptureSource::receipt || capture.source == CaptureSource::screenshot ? Mode::receipt
                                                                                                     : Mode::message;
    s.text = capture.rawText.value_or(QString());
    s.initialCapture = capture;
    s.generation = generation;
    return s;
}

// Builds the widgets, connects them and then starts from one source, in the order capture,
// picture, file, text. The generation is the caller's and is kept unchanged for the life of the
// sheet, so isCurrent can tell when the account has moved on.
CaptureSheet::CaptureSheet(app::AreaContext& app, app::CaptureInbox& inbox, Start start, QWidget* parent)
    : ui::EntrySheet(parent, 560, 680),
      m_app(app),
      m_inbox(inbox),
      m_mode(start.mode),
      m_text(start.text),
      m_date(QDate::currentDate()),
      m_initialImage(start.image),
      m_initialFile(start.file),
      m_initialCapture(start.initialCapture),
      m_generation(start.generation)
{
    setObjectName(QStringLiteral("captureSheet"));
    applyLanguageDirection(this);
    // The document's own day replaces the system date where there is a document, so the default
    // day agrees with the clock the parsers are given.
    if (auto* store = m_app.document()) m_date = store->dayClock().today();
    m_reread = new QTimer(this);
    // Calling start() on a running timer begins the wait again, so a burst of typing is read once.
    // Keystrokes at 0, 100 and 200 ms lead to one reading at 450 ms.
    m_reread->setSingleShot(true);
    m_reread->setInterval(kRereadDelayMs);
    connect(m_reread, &QTimer::timeout, this, [this] {
        if (m_mode != Mode::message) return;
        // The sheet opened for an inbox capture shows that capture while its text is unchanged.
        if (m_item && m_initialCapture && m_initialCapture->rawText && m_text == *m_initialCapture->rawText) return;
        readMessage();
    });
    // Must come before the starting steps below: they end in refresh, which uses the widgets made
    // here without checking them for null.
    build();
    // A QCoro task starts at once and runs on after its Task object is gone, so the local variable
    // may end here. It exists to take the returned value.
    connect(this, &ui::EntrySheet::saveRequested, this, [this] {
        auto saving = saveNow();
        Q_UNUSED(saving);
    });
    // Cards, categories and the right to save are read from the document at each refresh, so a
    // change there has to redraw the sheet.
    if (auto* store = m_app.document()) connect(store, &app::DocumentView::stateChanged, this, &CaptureSheet::refresh);

    // Start: an inbox capture is shown as it is; a picture or a file handed over is read; else the text.
    if (m_initialCapture) {
        // showCapture fills the state without drawing it; the refresh at the end of the
        // constructor does that.
        showCapture(*m_initialCapture);
    } else if (!m_initialImage.isNull()) {
        QImage picture = m_initialImage;
        auto reading = readImage(std::move(picture), CaptureSource::receipt);
        Q_UNUSED(reading);
    } else if (!m_initialFile.isEmpty()) {
        auto importing = importFile(m_initialFile);
        Q_UNUSED(importing);
    } else if (!m_text.isEmpty()) {
        readMessage();
    }
    // Also needed when the sheet opens empty: it hides the panel of the other mode, the problem
    // line and the review.
    refresh();
}

CaptureSheet::~CaptureSheet() = default;

// True while the session may edit and the account generation is the one the sheet was opened with.
// Both can change during a wait, so the coroutines ask again afterwards and do not rely on the
// answer they got before it.
bool CaptureSheet::isCurrent() const
{
    return m_app.session().canEdit() && m_generation == platform::currentAccountGeneration();
}

// Without a document or a loaded state the list is empty, so the parser and the card token can be
// called without a check of their own.
QList<model::CreditLine> CaptureSheet::documentCards() const
{
    const auto* store = m_app.document();
    return store && store->state() ? store->state()->creditLines : QList<model::CreditLine>{};
}

// A kind other than income gets the expense categories. The readers below pass expense, since the
// kind of a new capture is not known before it is parsed.
QStringList CaptureSheet::documentCategories(SpendingType kind) const
{
    const auto* store = m_app.document();
    if (!store || !store->state()) return {};
    const auto& custom = store->state()->customCategories;
    return kind == SpendingType::income ? custom.income : custom.expense;
}

// The order of addContent is the order on the sheet: the two input panels, of which refresh shows
// one, then the problem line, then the review.
void CaptureSheet::build()
{
    const QList<ui::EntrySwitchOption> options = {
        {int(Mode::message), localize(u"mac.bankMessage"), QStringLiteral("message.fill")},
        {int(Mode::receipt), localize(u"mac.receiptScreenshot"), QStringLiteral("doc.text.viewfinder")},
    };
    // The switch carries the modes as integers. The option values, the starting value, the cast
    // back to Mode and the selection set in refresh must all use the same numbers.
    m_switch = new ui::EntrySheetSwitch(options, int(m_mode), false, true);
    m_switch->setObjectName(QStringLiteral("modeSwitch"));
    setCenter(m_switch);
    connect(m_switch, &ui::EntrySheetSwitch::optionSelected, this, [this](const QVariant& v) { setMode(Mode(v.toInt())); });

    addContent(buildMessagePanel());
    addContent(buildImagePanel());
    m_problemLine = new transactions::TxWarningHint;
    m_problemLine->setObjectName(QStringLiteral("problemLine"));
    addContent(m_problemLine);
    addContent(buildReview());
}

QWidget* CaptureSheet::buildMessagePanel()
{
    m_messagePanel = new QWidget;
    m_messagePanel->setObjectName(QStringLiteral("messagePanel"));
    auto* column = new QVBoxLayout(m_messagePanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::ml);

    auto* box = new CaptureSurfaceBox(T::capture::messageBoxRadius);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(T::spacing::l, T::spacing::l, T::spacing::l, T::spacing::l);
    m_editor = new ui::MessageField;
    m_editor->setObjectName(QStringLiteral("messageEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    // The viewport and the frame both stay unfilled, so that the rounded box behind the editor
    // shows through.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->setFont(ui::kitFont(T::typeSize::body));
    m_editor->setPlaceholderText(localize(u"mac.pasteSmsNotificationEmailFrom"));
    m_editor->setMinimumHeight(T::capture::editorMinHeight);
    m_editor->setMaximumHeight(T::capture::editorMaxHeight);
    // Set before textChanged is connected, so the starting text does not count as an edit and
    // starts no timer.
    m_editor->setPlainText(m_text);
    boxLayout->addWidget(m_editor);
    column->addWidget(box);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // refresh writes the editor too. Without this test that write would be taken for typing.
        if (m_refreshing) return;
        setText(m_editor->toPlainText());
    });

    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::ml);
    auto* paste = new ui::PNCapsuleButton(localize(u"mac.pasteFromClipboard"),
                                          {ui::PNCapsuleButtonStyle::Kind::secondary, true, false});
    paste->setSystemImage(QStringLiteral("doc.on.clipboard"));
    paste->setObjectName(QStringLiteral("pasteText"));
    connect(paste, &QAbstractButton::clicked, this, &CaptureSheet::pasteText);
    row->addWidget(paste);
    auto* note = new ui::ThemedLabel(localize(u"mac.readMacTextIsnT"), T::typeSize::subheadline,
                                     ui::FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped);
    row->addWidget(note, 1);
    column->addLayout(row);
    return m_messagePanel;
}

// Leads the ways of giving a picture to the two readers: a chosen or dropped file goes to
// importFile, a dropped or pasted picture straight to readImage.
QWidget* CaptureSheet::buildImagePanel()
{
    m_imagePanel = new QWidget;
    m_imagePanel->setObjectName(QStringLiteral("imagePanel"));
    auto* column = new QVBoxLayout(m_imagePanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    m_drop = new CaptureDropArea;
    m_drop->setObjectName(QStringLiteral("dropArea"));
    connect(m_drop, &CaptureDropArea::chooseRequested, this, &CaptureSheet::openFileChooser);
    connect(m_drop, &CaptureDropArea::pasteRequested, this, &CaptureSheet::pasteImage);
    // A dropped picture is marked as a receipt, whereas pasteImage marks its picture as a
    // screenshot.
    connect(m_drop, &CaptureDropArea::imageDropped, this, [this](const QImage& image) {
        auto reading = readImage(image, CaptureSource::receipt);
        Q_UNUSED(reading);
    });
    connect(m_drop, &CaptureDropArea::fileDropped, this, [this](const QString& path) {
        auto importing = importFile(path);
        Q_UNUSED(importing);
    });
    column->addWidget(m_drop);
    column->addWidget(new ui::EntryHint(localize(u"mac.textRecognisedMacAppleVision"), Qt::AlignLeading));
    return m_imagePanel;
}

// Makes the fields once and leaves their values to refreshReview. The amount, merchant and date
// handlers skip changes made during a refresh; the others hand the user's choice to a setter.
QWidget* CaptureSheet::buildReview()
{
    m_review = new QWidget;
    m_review->setObjectName(QStringLiteral("reviewForm"));
    auto* column = new QVBoxLayout(m_review);
    column->setContentsMargins(0, T::spacing::xxs, 0, 0);
    column->setSpacing(T::spacing::block);

    // The source between two hairlines.
    auto* sourceRow = new QHBoxLayout;
    sourceRow->setSpacing(T::spacing::ml);
    sourceRow->addWidget(new CaptureHairline, 1);
    m_sourceBadge = new CaptureSourceBadge;
    m_sourceBadge->setObjectName(QStringLiteral("sourceBadge"));
    sourceRow->addWidget(m_sourceBadge);
    sourceRow->addWidget(new CaptureHairline, 1);
    column->addLayout(sourceRow);

    m_amount = new ui::EntryHeroAmount(QStringLiteral("0"));
    m_amount->setObjectName(QStringLiteral("amountField"));
    column->addWidget(m_amount);
    connect(m_amount, &ui::EntryHeroAmount::textChanged, this, [this](const QString& t) {
        if (!m_refreshing) setAmountText(t);
    });
    m_description = new ui::EntryNameField(localize(u"mac.merchant"));
    m_description->setObjectName(QStringLiteral("merchantField"));
    column->addWidget(m_description, 0, Qt::AlignHCenter);
    connect(m_description, &ui::EntryNameField::textChanged, this, [this](const QString& t) {
        if (!m_refreshing) setDescription(t);
    });

    auto* tokens = transactions::relaxed(new ui::EntryTokens(true));
    m_cardToken = new transactions::TxCardToken(m_app.services().cards());
    m_cardToken->setObjectName(QStringLiteral("cardToken"));
    // The token reports an empty id for no card, while the capture stores that as nullopt. The
    // conversion keeps an empty string from being saved as a card id.
    connect(m_cardToken, &transactions::TxCardToken::chosen, this, [this](const QString& id) {
        chooseCard(id.isEmpty() ? std::nullopt : std::optional(id));
    });
    m_dateToken = new ui::EntryDateToken(m_date);
    m_dateToken->setObjectName(QStringLiteral("dateToken"));
    connect(m_dateToken, &ui::EntryDateToken::dateChanged, this, [this](const QDate& d) {
        if (!m_refreshing) setDate(d);
    });
    // The title is a starting value that refreshReview replaces with the capture's currency code.
    // No click is connected and the chevron is off: the token shows the currency and does not
    // change it.
    m_currencyToken = new ui::EntryToken(QStringLiteral("IDR"));
    m_currencyToken->setObjectName(QStringLiteral("currencyToken"));
    m_currencyToken->setShowsChevron(false);
    m_currencyToken->setAccessibleName(localize(u"price.kindFx"));
    // Expense is added first and income second. refreshReview ticks the entries by position, 0 and
    // 1, so the order must stay the same in both places.
    auto* kindMenu = new QMenu(this);
    QAction* expense = kindMenu->addAction(ui::withoutMnemonics(localize(u"spending.expenseType")));
    QAction* income = kindMenu->addAction(ui::withoutMnemonics(localize(u"spending.incomeType")));
    expense->setCheckable(true);
    income->setCheckable(true);
    connect(expense, &QAction::triggered, this, [this] { setKind(SpendingType::expense); });
    connect(income, &QAction::triggered, this, [this] { setKind(SpendingType::income); });
    m_kindToken = new ui::EntryMenuToken(localize(u"spending.expenseType"), kindMenu);
    m_kindToken->setObjectName(QStringLiteral("kindToken"));
    m_kindToken->setAccessibleName(localize(u"mac.type"));
    tokens->addWidget(m_cardToken);
    tokens->addWidget(m_dateToken);
    tokens->addWidget(m_currencyToken);
    tokens->addWidget(m_kindToken);
    column->addWidget(tokens);

    m_chips = new transactions::TxCategoryChips(&m_app, SpendingType::expense);
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    // Taking a category away also clears the guessed mark, since a mark without a category would
    // have nothing to describe. Choosing one goes through chooseCategory.
    m_chips->setOnChange([this](std::optional<QString> category, std::optional<QString>) {
        if (!m_item) return;
        if (category) {
            chooseCategory(*category);
        } else {
            m_item->category.reset();
            m_item->categoryGuessed = false;
            refresh();
        }
    });
    column->addWidget(m_chips);
    m_categoryHint = new transactions::TxWarningHint(localize(u"mac.pickCategoryWithoutCardEntry"));
    m_categoryHint->setObjectName(QStringLiteral("categoryHint"));
    column->addWidget(m_categoryHint);

    // Stays empty here; refreshReview fills the layout with the lines of a receipt and hides the
    // section when there are none.
    m_items = new QWidget;
    m_items->setObjectName(QStringLiteral("itemsSection"));
    m_itemRows = new QVBoxLayout(m_items);
    m_itemRows->setContentsMargins(0, 0, 0, 0);
    m_itemRows->setSpacing(T::spacing::m);
    column->addWidget(m_items);

    m_checkLater = new ui::PNCapsuleButton(localize(u"automation.toInbox"),
                                           {ui::PNCapsuleButtonStyle::Kind::secondary, true, true});
    m_checkLater->setObjectName(QStringLiteral("checkLater"));
    connect(m_checkLater, &QAbstractButton::clicked, this, &CaptureSheet::sendToInbox);
    column->addWidget(m_checkLater);
    return m_review;
}

QWidget* CaptureSheet::problemLine() const { return m_problemLine; }
QWidget* CaptureSheet::categoryHint() const { return m_categoryHint; }

// ---- State changes -------------------------------------------------------------------------------

void CaptureSheet::setMode(Mode mode)
{
    // Choosing the current mode again must not reach the lines below, which would throw away the
    // capture under review.
    if (mode == m_mode) return;
    m_mode = mode;
    // A capture belongs to the input it was read from, so it goes with the mode, and refresh then
    // hides the review and turns saving off. m_text is kept for the way back.
    m_item.reset();
    m_problem.reset();
    // The message box reads its kept text again once it is back.
    if (m_mode == Mode::message) m_reread->start();
    else m_reread->stop();
    refresh();
}

// Drops the old capture at once and does not wait for the new reading, so the values of the
// previous text cannot be saved under the new one. In receipt mode the text is kept without being
// read; setMode starts the reading when the message box returns.
void CaptureSheet::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    m_item.reset();
    m_problem.reset();
    if (m_mode == Mode::message) m_reread->start();
    refresh();
}

// Makes a draft from the kept text and shows it, or explains why there is none. m_problem is set
// anew on each path, so a message from an earlier reading does not linger.
void CaptureSheet::readMessage()
{
    // Pasted from another program, or typed: read without its control and direction characters.
    const QString trimmed = platform::plainOutsideLines(m_text).trimmed();
    if (trimmed.size() < kShortestMessage) {
        m_item.reset();
        m_problem.reset();
        refresh();
        return;
    }
    // An @ makes even a short text an e-mail. Without one the length decides: exactly
    // kLongestTextMessage characters is still a text message, one more is an e-mail.
    const CaptureSource source = trimmed.contains(u'@') || trimmed.size() > kLongestTextMessage ? CaptureSource::bankEmail
                                                                                                : CaptureSource::bankSMS;
    const auto* store = m_app.document();
    const model::calendar::Clock& clock = store ? store->dayClock() : model::calendar::Clock::system();
    auto drafted = model::capture::draft(trimmed, source, documentCards(), documentCategories(SpendingType::expense), clock);
    if (drafted) {
        showCapture(std::move(*drafted));
        // A text that gave a draft but does not look like a bank message is still shown for
        // correction, with a warning. This has to follow showCapture, which leaves m_problem
        // alone.
        m_problem = model::capture::isBankMessage(trimmed) ? std::nullopt
                                                                     : std::optional(localize(u"mac.notBankMessage"));
    } else {
        m_item.reset();
        m_problem = localize(u"mac.noAmountFoundText");
    }
    refresh();
}

// Recognises the lines of a picture, tries them as a bank message and then as a receipt, shows the
// result and finally stores the picture. The sheet can be closed or the account changed during
// each of the two waits, so both are checked again after them.
QCoro::Task<> CaptureSheet::readImage(QImage image, CaptureSource source)
{
    if (!isCurrent()) co_return;
    // Becomes null when the sheet is destroyed. It must be tested after each co_await before any
    // member is touched, because the coroutine goes on without the sheet.
    QPointer<CaptureSheet> self(this);
    // A count and not a flag, since readings can overlap: with two running, the first to end takes
    // 2 to 1 and the second takes it to 0. Each later exit with the sheet still there must call
    // finish once.
    ++m_readings;
    m_problem.reset();
    refresh();
    // Shared, not copied: the picture is kept with the capture once it is read.
    auto reading = m_inbox.readLines(image);
    const auto lines = co_await reading;
    if (!self) co_return;
    const auto finish = [this] {
        --m_readings;
        refresh();
    };
    if (!lines) {
        m_problem = localize(u"mac.textCouldnTBeRead", {{u"localizedDescription", lines.error()}});
        finish();
        co_return;
    }
    if (!isCurrent()) {
        finish();
        co_return;
    }
    // Recognition worked but found nothing, which is not the error handled above. The previous
    // capture is dropped, as it does not belong to this picture.
    if (lines->isEmpty()) {
        m_problem = localize(u"mac.noTextFoundImage");
        m_item.reset();
        finish();
        co_return;
    }
    const QString text = lines->join(u'\n');
    const auto* store = m_app.document();
    const model::calendar::Clock& clock = store ? store->dayClock() : model::calendar::Clock::system();
    const QStringList categories = documentCategories(SpendingType::expense);
    std::optional<model::capture::CapturedTransaction> capture;
    // A picture of a bank message is parsed as a message, yet its source stays receipt or
    // screenshot, so ofCapture later reopens it in receipt mode. When no draft comes out, the
    // receipt parser below gets its turn.
    if (model::capture::isBankMessage(text)) {
        const CaptureSource screenSource = source == CaptureSource::screenshot ? CaptureSource::screenshot : CaptureSource::receipt;
        capture = model::capture::draft(text, screenSource, documentCards(), categories, clock);
        if (capture) capture->rawText = text;
    }
    bool noTotal = false;
    if (!capture) {
        capture = model::importing::makeCapture(model::importing::parseReceipt(*lines), text, categories,
                                                    CaptureSource::receipt, clock);
        // Puts the caller's source in place of the receipt value given to makeCapture, so that a
        // pasted screenshot is shown as one.
        capture->source = source;
        // Noted before the capture is moved into showCapture, after which its amount may no longer
        // be read.
        noTotal = !capture->amount;
    }
    showCapture(std::move(*capture));
    if (noTotal) m_problem = localize(u"mac.noTotalFoundTypeAmount");
    // Draws the values before the picture is stored, so the user can start checking them during
    // the second wait.
    refresh();

    // The picture is kept with the capture, outside demonstration mode.
    if (m_item && !m_app.session().isDemo()) {
        // Taken from m_item and not from the parsed capture, because showCapture may have put the
        // inbox capture's id in its place. The copy is needed as m_item can be replaced during the
        // wait.
        const QString id = m_item->id;
        QImage picture = image;
        auto storing = m_inbox.storeReceiptImage(std::move(picture), id);
        const std::optional<QString> file = co_await storing;
        if (!self) co_return;
        // The stored file is attached only if the same capture is still on the sheet. If the user
        // has switched modes or read something else meanwhile, the id no longer matches or m_item
        // is empty.
        if (isCurrent() && m_item && m_item->id == id && file) m_item->receiptFile = file;
    }
    finish();
}

// Loads the file away from the interface thread and passes the picture to readImage. The path is
// taken by value because the coroutine outlives the caller's reference to it.
QCoro::Task<> CaptureSheet::importFile(QString path)
{
    QPointer<CaptureSheet> self(this);
    std::optional<QImage> picture;
    if (isCurrent()) {
        // Holds its own copy of the path and not the sheet, because it runs on a pool thread and
        // may still be running after the sheet has closed.
        auto load = [path]() -> std::optional<QImage> {
            const auto bytes = readCaptureFile(path);
            if (!bytes) return std::nullopt;
            return app::loadCaptureImage(*bytes);
        };
        ++m_readings;
        refresh();
        picture = co_await platform::runInPool(*QThreadPool::globalInstance(), std::move(load));
        if (!self) co_return;
        // Ends the count for loading; readImage adds its own for the reading that follows.
        --m_readings;
    }
    if (!picture || !isCurrent()) {
        m_problem = localize(u"mac.fileIsnTImagePennrook");
        refresh();
        co_return;
    }
    // The ending alone decides, in any case: "shot.PNG" counts as a screenshot, "scan.jpeg" as a
    // receipt.
    const CaptureSource source =
        QFileInfo(path).suffix().toLower() == u"png" ? CaptureSource::screenshot : CaptureSource::receipt;
    // Nothing of the sheet is used after this wait, so it needs no further check that the sheet
    // still exists.
    auto reading = readImage(std::move(*picture), source);
    co_await reading;
}

// A clipboard without text leaves the message as it was. Otherwise setText replaces the whole
// text, and its refresh puts it into the editor.
void CaptureSheet::pasteText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty()) return;
    setText(text);
}

// An empty clipboard sets a problem but keeps the capture already on the sheet.
void CaptureSheet::pasteImage()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard ? clipboard->image() : QImage();
    if (image.isNull()) {
        m_problem = localize(u"mac.thereNoImageClipboard");
        refresh();
        return;
    }
    auto reading = readImage(image, CaptureSource::screenshot);
    Q_UNUSED(reading);
}

void CaptureSheet::openFileChooser()
{
    // One chooser at a time: a second request brings the open one to the front.
    if (m_chooser) {
        m_chooser->raise();
        return;
    }
    auto* chooser = ui::makeFileChooser(this, localize(u"mac.chooseImage"));
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setNameFilter(QStringLiteral("%1 (*.png *.jpg *.jpeg *.webp *.bmp *.gif *.tif *.tiff *.pdf)")
                               .arg(localize(u"mac.receiptScreenshot")));
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) {
        auto importing = importFile(path);
        Q_UNUSED(importing);
    });
    m_chooser = chooser;
    // open() returns at once, so the choice arrives later through fileSelected. A cancelled
    // chooser sends no such signal and changes nothing.
    chooser->open();
}

// The common end of the readers. It fills the item, the amount text and the day together but
// neither draws nor touches m_problem, so the caller sets its own message and calls refresh.
void CaptureSheet::showCapture(model::capture::CapturedTransaction capture)
{
    // A capture read again in a sheet opened from the inbox stays that inbox capture.
    if (m_initialCapture) {
        capture.id = m_initialCapture->id;
        capture.createdAt = m_initialCapture->createdAt;
        if (!capture.receiptFile) capture.receiptFile = m_initialCapture->receiptFile;
    }
    m_amountText = CR::amountInputText(capture.amount);
    // A missing or impossible day such as "2024-02-30" parses as invalid, and today is used
    // instead.
    const QDate day = QDate::fromString(capture.date, QStringLiteral("yyyy-MM-dd"));
    const auto* store = m_app.document();
    m_date = day.isValid() ? day : (store ? store->dayClock().today() : QDate::currentDate());
    // Comes last, because the lines above still read the capture.
    m_item = std::move(capture);
}

// Keeps the text as typed, even when it is no valid amount. m_item->amount stays as it was read
// until a copy is saved or filed.
void CaptureSheet::setAmountText(const QString& text)
{
    m_amountText = text;
    refresh();
}

void CaptureSheet::setDescription(const QString& text)
{
    if (!m_item) return;
    m_item->description = text;
    refresh();
}

// nullopt stands for no card, which the token shows as cash or other.
void CaptureSheet::chooseCard(const std::optional<QString>& lineId)
{
    if (!m_item) return;
    m_item->lineId = lineId;
    refresh();
}

// An invalid date is ignored, so captureDayKey has a real day to write.
void CaptureSheet::setDate(const QDate& date)
{
    if (!date.isValid()) return;
    m_date = date;
    refresh();
}

void CaptureSheet::setKind(SpendingType kind)
{
    if (!m_item) return;
    m_item->kind = kind;
    refresh();
}

void CaptureSheet::chooseCategory(const QString& key)
{
    if (!m_item) return;
    m_item->category = key;
    // A category the user has chosen is no longer a guess, so the chips stop showing the guessed
    // label.
    m_item->categoryGuessed = false;
    refresh();
}

// Judges the amount as typed, not the one read into m_item. Reading in progress is not part of the
// test, and refresh adds the one for m_saving.
bool CaptureSheet::canSaveNow() const
{
    return isCurrent() && m_item && CR::canSave(*m_item, m_amountText);
}

// Saves a copy with the typed amount and chosen day and closes the sheet on success. On failure
// the sheet stays open with everything the user entered.
QCoro::Task<> CaptureSheet::saveNow()
{
    // m_saving keeps a second request from saving the capture twice while the first is still
    // waiting.
    if (m_saving || !canSaveNow()) co_return;
    model::capture::CapturedTransaction copy = *m_item;
    copy.amount = CR::amountFromText(m_amountText);
    copy.date = captureDayKey(m_date);
    QPointer<CaptureSheet> self(this);
    // Set before refresh, so that the redraw already turns off saving and the inbox button.
    m_saving = true;
    refresh();
    auto saving = m_app.capture().saveCapture(copy);
    const std::optional<QString> saved = co_await saving;
    if (!self) co_return;
    m_saving = false;
    // The account or the right to edit changed during the wait: the sheet stays open and the inbox
    // is told nothing.
    if (!isCurrent()) {
        refresh();
        co_return;
    }
    if (saved) {
        if (!m_app.session().isDemo()) m_inbox.recordConfirmed(copy, *saved);
        accept();
        co_return;
    }
    const auto* store = m_app.document();
    // The document's own error is preferred, as it says more than the general text used when there
    // is none.
    m_problem = store && store->saveError() ? *store->saveError() : localize(u"nav.saveFailedTitle");
    refresh();
}

// Files the capture for later. Unlike saveNow it does not ask canSave, so a capture whose amount
// is missing can be put aside as well.
void CaptureSheet::sendToInbox()
{
    if (!isCurrent() || m_app.session().isDemo() || !m_item) return;
    model::capture::CapturedTransaction copy = *m_item;
    copy.amount = CR::amountFromText(m_amountText);
    copy.date = captureDayKey(m_date);
    copy.heldForReview = true;
    // Asked before the limit: updating a capture that is already in the inbox takes no new place,
    // so it works even when the inbox is full.
    if (m_inbox.inboxItem(copy.id)) {
        m_inbox.update(copy);
    } else if (m_inbox.isFull()) {
        // The sheet stays open with the capture, which can still be saved now.
        m_problem = localize(u"automation.inboxFull", {{u"count", qint64(m_inbox.inbox().size()), locale::groupDigits(QString::number(m_inbox.inbox().size()))}});
        refresh();
        return;
    } else {
        m_inbox.addToInbox(copy);
    }
    accept();
}

// ---- Drawing the state ---------------------------------------------------------------------------

void CaptureSheet::refresh()
{
    // Writing to a field emits its change signal, whose setter would call refresh again. The flag
    // stops that loop here and also tells the handlers to ignore the signal, so it must be cleared
    // at the end.
    if (m_refreshing) return;
    m_refreshing = true;
    m_switch->setSelection(int(m_mode));
    m_messagePanel->setVisible(m_mode == Mode::message);
    m_imagePanel->setVisible(m_mode == Mode::receipt);
    // Written only when it differs, since setPlainText moves the cursor to the start and clears
    // the undo history, which would disturb typing.
    if (m_editor->toPlainText() != m_text) m_editor->setPlainText(m_text);
    m_drop->setReading(isReading());
    // What was read or typed as the amount says why it cannot be saved, as every amount field does.
    const std::optional<QString> problem = m_problem ? m_problem : m_item ? CR::amountProblem(m_amountText) : std::nullopt;
    // A message from reading or saving comes before the amount's own problem, and without a
    // capture the amount is not judged at all.
    m_problemLine->setVisible(problem.has_value());
    if (problem) m_problemLine->setText(*problem);
    m_review->setVisible(m_item.has_value());
    if (m_item) refreshReview();
    setCanSave(canSaveNow() && !m_saving);
    setSaving(m_saving);
    m_refreshing = false;
}

// Expects m_item to be set and m_refreshing to be on, as refresh arranges. The reference to the
// item stays good because nothing here replaces it.
void CaptureSheet::refreshReview()
{
    const model::capture::CapturedTransaction& item = *m_item;
    const QString code = CR::currencyCode(item);
    const QString symbol = currency::currencySymbol(code);
    m_sourceBadge->setSource(item.source);

    m_amount->setPrefix(symbol);
    // Worked out from the typed text and not from the stored amount, so the caption follows each
    // change.
    m_amount->setCaption(
        model::transactions::foreignAmountHint(code, m_amountText, currency::FxContext::shared().rates()));
    // Skipped when equal, so a refresh caused by typing does not write the field back while the
    // user is in it.
    if (m_amount->text() != m_amountText) m_amount->setText(m_amountText);
    if (m_description->text() != item.description) m_description->setText(item.description);

    const auto* store = m_app.document();
    const std::optional<model::AppData> document = store ? store->state() : std::nullopt;
    m_cardToken->setState(documentCards(), item.lineId, localize(u"mac.cashOther"), document, false,
                          localize(u"spending.paidWith"), true);
    if (m_dateToken->date() != m_date) m_dateToken->setDate(m_date);
    m_currencyToken->setTitle(code);
    m_currencyToken->setAccessibleDescription(code);
    // A currency whose symbol is just its code would show the code twice, once as mark and once as
    // title, so it gets a general icon instead.
    if (symbol == code) {
        m_currencyToken->setLeading(captureTokenSymbol(QStringLiteral("dollarsign.arrow.circlepath")));
    } else {
        // The symbol is captured by value, because the token calls this when it draws, after the
        // local variable is gone.
        m_currencyToken->setLeading([symbol](const ui::PaintContext& ctx) {
            ui::RowPiece mark;
            mark.content = symbol;
            mark.size = 13.5;
            mark.weight = ui::FontWeight::semibold;
            mark.color = ctx.color(T::inkSecondary());
            return QList<ui::RowPiece>{mark};
        });
    }
    const bool income = item.kind == SpendingType::income;
    m_kindToken->setTitle(localize(income ? u"spending.incomeType" : u"spending.expenseType"));
    m_kindToken->setLeading(captureTokenSymbol(income ? QStringLiteral("arrow.down") : QStringLiteral("arrow.up")));
    const QList<QAction*> kinds = m_kindToken->menu()->actions();
    // The positions follow the order in which buildReview added the actions.
    kinds[0]->setChecked(!income);
    kinds[1]->setChecked(income);

    const bool expenseWithCard = item.kind == SpendingType::expense && item.lineId;
    // The guessed label needs both the mark and a category; with either missing no label is
    // passed.
    m_chips->setState(item.kind, documentCategories(item.kind), item.category, std::nullopt, {},
                      item.categoryGuessed && item.category ? std::optional(localize(u"automation.guessed")) : std::nullopt,
                      expenseWithCard);
    m_categoryHint->setVisible(CR::asksForCategory(item));

    // Receipt items: rebuilt whole, they change only with a new reading.
    while (QLayoutItem* old = m_itemRows->takeAt(0)) {
        // takeAt gives up the layout item but does not delete the widget it holds, so both are
        // deleted. Leaving out the widget would leave the old rows on the sheet.
        delete old->widget();
        delete old;
    }
    // A capture without a list and one with an empty list look the same: no section.
    const bool hasItems = item.items && !item.items->isEmpty();
    m_items->setVisible(hasItems);
    if (hasItems) {
        m_itemRows->addWidget(new ui::EntrySectionTitle(localize(u"mac.items")));
        auto* group = new ui::EntryGroup;
        // Lines in another currency are written with the code in front, such as "USD " and the
        // number, while rupiah lines use the app's money format.
        const bool foreign = code != u"IDR";
        for (const model::capture::ReceiptItem& line : *item.items) {
            auto* row = new ui::EntryRow(line.name);
            const QString amount = foreign ? code + u' ' + model::currency::decimalInputText(line.amount)
                                           : currency::formatMoney(line.amount, currency::MoneyDisplay::current());
            auto* value = new ui::ThemedLabel(amount, T::typeSize::body, ui::FontWeight::regular, T::inkPrimary());
            row->setTrailing(value);
            group->addRow(row);
        }
        m_itemRows->addWidget(group);
    }
    // Hidden in demonstration mode, where sendToInbox would return without doing anything.
    m_checkLater->setVisible(!m_app.session().isDemo());
    m_checkLater->setEnabled(!isReading() && !m_saving);
}

}  // namespace pennrook::features::capture

#include "moc_CaptureSheet.cpp"
