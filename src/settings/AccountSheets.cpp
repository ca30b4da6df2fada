/*
 * Runs the account dialogs: editing the profile, changing the password, listing signed-in sessions
 * and deleting the account. In each dialog, input handlers and coroutines change member state, and
 * a refresh() method then copies that state into the widgets. Server work goes through co_awaited
 * account actions, with a QPointer checked after each wait because the sheet may be gone by then.
 * An error stays in an optional member and the sheet remains open; success usually ends in
 * accept(). Changing an email takes two steps, so the profile sheet has a second page for codes,
 * shown while a request is pending.
 */
#include "settings/AccountSheets.h"

#include "ui/controls/DeleteConfirmation.h"
#include "ui/PlainText.h"
#include "platform/TypedText.h"
#include "settings/SessionList.h"
#include "settings/SettingsRowList.h"
#include "platform/Graphemes.h"

#include "ui/Accent.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "locale/Localize.h"
#include "ui/layout/RetiredItems.h"
#include "platform/Graphemes.h"
#include "ui/tokens/Settings.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using locale::localize;

// Drops the separators that come along with a pasted code before cutting to length, so "12-34 567"
// yields "123456": the dash and space go first, then the seventh digit. Cutting first would have
// lost real digits.
QString filterCode(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c.isNumber()) digits.append(c);
    return digits.left(6);
}

namespace {

// Used for comparing and for sending, so a name typed as " Anna" is both checked and submitted as
// "anna". Anything compared with the result has to be lower case as well.
QString normalised(const QString& text) { return platform::trimmedSpacesAndTabs(text).toLower(); }

// A dialog with a destructive action and Cancel, opened without blocking.
QMessageBox* confirmationDialog(QWidget* parent, const QString& title, const QString& message,
                                const QString& actionTitle, std::function<void()> action)
{
    const ui::DeleteConfirmation ask = ui::makeDeleteConfirmation(parent, title, message, actionTitle);
    QMessageBox* box = ask.box;
    QPushButton* confirm = ask.remove;
    confirm->setObjectName(QStringLiteral("confirmAction"));
    box->escapeButton()->setObjectName(QStringLiteral("cancelAction"));
    // The parent is the connection's context object, so the action cannot run once the sheet it
    // captures has been destroyed. Since open() returns at once, the action runs later from the
    // event loop, and callers must not expect a decision when this function returns.
    QObject::connect(confirm, &QPushButton::clicked, parent, std::move(action));
    box->open();
    return box;
}

}  // namespace

// ---- Edit profile --------------------------------------------------------------------------------

EditProfileSheet::EditProfileSheet(app::AppEvents& events, app::SessionState& session,
                                   app::SessionControl& sessionControl, app::AccountActions& accountActions,
                                   QWidget* parent)
    : AccountEntrySheet(parent, 520, 700, localize(u"account.editProfileTitle")), m_session(session),
      m_sessionControl(sessionControl), m_model(accountActions)
{
    // Builds both pages up front, the form at index 0 and the code entry at index 1; refresh()
    // relies on that order. The fields are filled before their change signals are connected,
    // because refresh() touches widgets from both pages and would otherwise run before they exist.
    setObjectName(QStringLiteral("editProfileSheet"));
    const auto current = account();
    m_views = new QStackedWidget;

    // The form.
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    if (current)
        column->addWidget(new AccountAvatar(accountInitial(*current), ui::AccentStore::shared().color(), 72), 0,
                          Qt::AlignHCenter);
    auto* fields = new ui::EntryGroup;
    m_username = new AccountFieldRow(localize(u"account.username"), localize(u"auth.usernamePlaceholder"), false);
    m_username->field()->setObjectName(QStringLiteral("usernameField"));
    m_username->field()->setText(current && current->username ? *current->username : QString());
    m_email = new AccountFieldRow(localize(u"account.email"), localize(u"auth.emailPlaceholder"), false);
    m_email->field()->setObjectName(QStringLiteral("emailField"));
    m_email->field()->setText(current && current->email ? *current->email : QString());
    // Snapshot of what the fields held when the sheet opened. save() uses it to tell a field the
    // user edited from one that merely differs because the session's account changed in the
    // meantime.
    m_openedUsername = normalised(m_username->text());
    m_openedEmail = normalised(m_email->text());
    m_password = new AccountFieldRow(localize(u"account.currentPassword"), localize(u"account.passwordRequired"), true);
    m_password->field()->setObjectName(QStringLiteral("passwordField"));
    fields->addRow(m_username);
    fields->addRow(m_email);
    fields->addRow(m_password);
    column->addWidget(fields);
    column->addWidget(new ui::EntryHint(localize(u"auth.usernameHint")));
    m_passwordHint = new ui::EntryHint(localize(u"account.emailChangeNeedsPassword"));
    column->addWidget(m_passwordHint);
    m_usernameError = new AccountErrorText;
    m_usernameError->setObjectName(QStringLiteral("usernameError"));
    m_emailError = new AccountErrorText;
    m_emailError->setObjectName(QStringLiteral("emailError"));
    column->addWidget(m_usernameError);
    column->addWidget(m_emailError);
    m_delete = new ui::EntryDangerButton(localize(u"account.deleteAccount") + QChar(0x2026));
    m_delete->setObjectName(QStringLiteral("deleteAccountButton"));
    // The nested sheet deletes itself on closing. When a deletion signs the account out, this
    // sheet closes through the accountChanged handler below, not through a result from the nested
    // one.
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        auto* sheet = new DeleteAccountSheet(m_session, m_model, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->present();
    });
    column->addWidget(m_delete);
    m_views->addWidget(form);

    // The confirmation view.
    auto* codes = new QWidget;
    auto* codesColumn = new QVBoxLayout(codes);
    codesColumn->setContentsMargins(0, 0, 0, 0);
    codesColumn->setSpacing(T::spacing::l);
    // Second label for the username error. The form's own label is hidden while the codes are
    // shown, yet a refused username can coincide with an email request that went through.
    m_usernameErrorAbove = new AccountErrorText;
    codesColumn->addWidget(m_usernameErrorAbove);
    codesColumn->addWidget(new ui::EntryHint(localize(u"account.emailConfirmIntro"), Qt::AlignHCenter));
    auto* codeGroup = new ui::EntryGroup;
    // Builds one code row and hands the caption and the edit back through its reference
    // parameters. Captions start empty because the addresses are known only once a request is
    // pending; refresh() fills them in.
    const auto codeRow = [](ui::ThemedLabel*& caption, QLineEdit*& field, const QString& name) {
        auto* row = new QWidget;
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(T::spacing::xl, T::spacing::ml, T::spacing::xl, T::spacing::ml);
        rowColumn->setSpacing(T::settings::sheetRowSpacing);
        caption = new ui::ThemedLabel({}, T::typeSize::footnote, ui::FontWeight::regular, T::inkTertiary(), ui::TextLines::single);
        auto* edit = new ui::BareLineEdit(20, ui::FontWeight::semibold);
        edit->setLetterSpacing(4);
        edit->setPlaceholderText(QStringLiteral("000000"));
        edit->setObjectName(name);
        field = edit;
        rowColumn->addWidget(caption);
        rowColumn->addWidget(edit);
        return row;
    };
    codeGroup->addRow(codeRow(m_oldCaption, m_oldCode, QStringLiteral("oldCodeField")));
    codeGroup->addRow(codeRow(m_newCaption, m_newCode, QStringLiteral("newCodeField")));
    codesColumn->addWidget(codeGroup);
    m_confirmError = new AccountErrorText;
    m_confirmError->setObjectName(QStringLiteral("confirmError"));
    m_confirmError->setAlignment(Qt::AlignHCenter);
    codesColumn->addWidget(m_confirmError);
    m_resentNote = new ui::ThemedLabel(localize(u"account.emailCodesResent"), T::typeSize::subheadline, ui::FontWeight::regular, T::positive(), ui::TextLines::single);
    m_resentNote->setObjectName(QStringLiteral("codesResent"));
    m_resentNote->setAlignment(Qt::AlignHCenter);
    codesColumn->addWidget(m_resentNote);
    m_resend = new ui::PNCapsuleButton(localize(u"account.resendCodesButton"),
                                       {.kind = ui::PNCapsuleButtonStyle::Kind::secondary, .small = true});
    m_resend->setObjectName(QStringLiteral("resendCodes"));
    connect(m_resend, &QAbstractButton::clicked, this, [this] { resend(); });
    codesColumn->addWidget(m_resend, 0, Qt::AlignHCenter);
    m_views->addWidget(codes);
    addContent(m_views);

    // textEdited fires for user input but not for setText(), so writing the filtered text back
    // does not re-enter this handler. The write is skipped when nothing was removed, since
    // setText() would move the cursor to the end on each keystroke. For the same reason, code that
    // clears these fields must call refresh() itself.
    for (QLineEdit* code : {m_oldCode, m_newCode})
        connect(code, &QLineEdit::textEdited, this, [this, code](const QString& typed) {
            const QString kept = filterCode(typed);
            if (kept != typed) code->setText(kept);
            refresh();
        });
    for (QLineEdit* field : {m_username->field(), m_email->field(), m_password->field()})
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    setReturnOrder({usernameField(), emailField(), passwordField(), m_oldCode, m_newCode});
    // One button serves both pages, and m_pending decides which step it performs. The returned
    // tasks are not kept: a QCoro task starts at once and carries on after its handle is dropped.
    connect(this, &ui::EntrySheet::saveRequested, this, [this] {
        if (m_pending)
            confirm();
        else
            save();
    });
    // Closes when the session loses its account (signed out elsewhere, or the nested deletion).
    connect(&events, &app::AppEvents::accountChanged, this, [this] {
        if (!m_session.signedInAccount()) accept();
    });
    refresh();
}

// Reads the session afresh on each call, so the comparisons below follow the account as soon as
// refreshAccount() has updated it.
std::optional<app::SignedInAccount> EditProfileSheet::account() const { return m_session.signedInAccount(); }

// Differences in case or outer spaces do not count as a change: with "Anna" stored, typing "anna "
// gives "anna" on both sides. A missing account or username compares as empty text, so an empty
// field is then unchanged.
bool EditProfileSheet::usernameChanged() const
{
    const auto a = account();
    const QString stored = a && a->username ? a->username->toLower() : QString();
    return normalised(m_username->text()) != stored;
}

bool EditProfileSheet::emailChanged() const
{
    const auto a = account();
    const QString stored = a && a->email ? a->email->toLower() : QString();
    return normalised(m_email->text()) != stored;
}

// The password matters for an email change only; a new username alone never asks for it. An
// account whose hasPassword equals false is excused, while a missing account is treated as if it
// had one.
bool EditProfileSheet::needsPassword() const
{
    const auto a = account();
    if (a && a->hasPassword == false) return false;
    return emailChanged();
}

// Checks only the fields that changed, so an unchanged username of an unusual length does not
// block an email change. A new username needs 3 to 20 characters after trimming: " ab " counts as
// 2 and is refused, "abc" passes. The email test just looks for an '@' and a '.' anywhere; a
// refusal by changeEmail() shows up later as the email error.
bool EditProfileSheet::canSave() const
{
    if (!usernameChanged() && !emailChanged()) return false;
    if (usernameChanged()) {
        const qsizetype length = platform::characterCount(normalised(m_username->text()));
        if (length < 3 || length > 20) return false;
    }
    if (emailChanged()) {
        const QString email = normalised(m_email->text());
        if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) return false;
    }
    return !needsPassword() || !m_password->text().isEmpty();
}

// The m_isConfirming term also makes this the guard against a second submission while the first is
// still waiting, as confirm() calls it before doing anything.
bool EditProfileSheet::canConfirm() const
{
    return platform::characterCount(m_oldCode->text()) == 6 && platform::characterCount(m_newCode->text()) == 6 && !m_isConfirming;
}

// Derives what both pages show from the members, so it can be called at any time and in any state.
// Code that alters m_pending, an error text or a progress flag has to call it afterwards, or the
// sheet keeps showing the old state.
void EditProfileSheet::refresh()
{
    const bool pending = m_pending.has_value();
    m_views->setCurrentIndex(pending ? 1 : 0);
    setTitle(localize(pending ? u"account.emailConfirmTitle" : u"account.editProfileTitle"));
    setSaveLabel(localize(pending ? u"account.confirmEmailButton" : u"common.save"));
    setCanSave(pending ? canConfirm() : canSave());
    setSaving(pending ? m_isConfirming : m_isSaving);
    // The row and its hint come and go while the user types: they appear once the email differs
    // from the stored one and vanish again when it is typed back.
    m_password->setVisible(needsPassword());
    m_passwordHint->setVisible(needsPassword());
    m_usernameError->setText(m_usernameErrorText.value_or(QString()));
    m_usernameError->setVisible(m_usernameErrorText.has_value());
    m_usernameErrorAbove->setText(m_usernameErrorText.value_or(QString()));
    m_usernameErrorAbove->setVisible(m_usernameErrorText.has_value());
    m_emailError->setText(m_emailErrorText.value_or(QString()));
    m_emailError->setVisible(m_emailErrorText.has_value());
    m_delete->setEnabled(!m_session.isDemo() && !m_isSaving);
    if (pending) {
        m_oldCaption->setText(localize(u"account.codeSentTo", {{u"email", m_pending->oldEmail}}));
        m_newCaption->setText(localize(u"account.codeSentTo", {{u"email", m_pending->newEmail}}));
    }
    m_confirmError->setText(m_confirmErrorText.value_or(QString()));
    m_confirmError->setVisible(m_confirmErrorText.has_value());
    // An error takes precedence over the note, so a failed confirmation after a successful resend
    // does not show both messages.
    m_resentNote->setVisible(!m_confirmErrorText && m_resent);
    m_resend->setTitle(localize(m_isResending ? u"common.saving" : u"account.resendCodesButton"));
    m_resend->setEnabled(!m_isResending);
}

// Sends the username first and the email second, each only if it changed, and a refused username
// does not stop the email request. The sheet closes if neither step failed and no codes are
// awaited; otherwise it stays open on the form or moves to the code page.
QCoro::Task<> EditProfileSheet::save()
{
    QPointer<EditProfileSheet> self(this);
    m_usernameErrorText.reset();
    m_emailErrorText.reset();
    m_isSaving = true;
    refresh();
    // The second test skips a field the user never touched. If the sheet opened with "anna" and
    // the session now says "bea", the field differs from the session but equals the snapshot, so
    // the old name is not sent back.
    if (usernameChanged() && normalised(m_username->text()) != m_openedUsername) {
        auto changed = co_await m_model.changeUsername(normalised(m_username->text()));
        if (!self) co_return;
        if (!changed) m_usernameErrorText = accountFailureText(changed.error(), u"account.usernameChangeConnError");
        // Updates the account that usernameChanged() compares with. If the name went from "anna"
        // to "bea" but the email was refused, the next Save finds "bea" on both sides and sends
        // just the email.
        co_await m_sessionControl.refreshAccount();
        if (!self) co_return;
    }
    if (emailChanged() && normalised(m_email->text()) != m_openedEmail) {
        auto request = co_await m_model.changeEmail(normalised(m_email->text()), m_password->text());
        if (!self) co_return;
        if (request) {
            // Setting m_pending is what turns the sheet to the code page. The password is emptied
            // here, so a user who backs out of that page must type it again before another email
            // change that needs it.
            m_password->field()->clear();
            m_pending = *request;
        } else {
            m_emailErrorText = accountFailureText(request.error(), u"account.emailChangeConnError");
        }
    }
    m_isSaving = false;
    if (!m_pending && !m_usernameErrorText && !m_emailErrorText) {
        accept();
        co_return;
    }
    refresh();
    // Comes after refresh(), which has by now brought the page with this field to the front.
    if (m_pending) m_oldCode->setFocus();
}

// Checks its own preconditions because a save request can arrive from elsewhere than an enabled
// button. On failure m_pending and both codes are kept, so the user can correct a digit and try
// again.
QCoro::Task<> EditProfileSheet::confirm()
{
    if (!m_pending || !canConfirm()) co_return;
    QPointer<EditProfileSheet> self(this);
    m_confirmErrorText.reset();
    m_isConfirming = true;
    refresh();
    auto confirmed = co_await m_model.confirmEmailChange(m_pending->requestId, m_oldCode->text(), m_newCode->text());
    if (!self) co_return;
    m_isConfirming = false;
    if (confirmed) {
        accept();
        co_return;
    }
    m_confirmErrorText = accountFailureText(confirmed.error(), u"account.emailChangeConnError");
    refresh();
}

// The earlier error and the "resent" note are cleared before the wait, so neither is mistaken for
// the outcome of this attempt. A second click during the wait is ignored through m_isResending.
QCoro::Task<> EditProfileSheet::resend()
{
    if (!m_pending || m_isResending) co_return;
    QPointer<EditProfileSheet> self(this);
    m_confirmErrorText.reset();
    m_resent = false;
    m_isResending = true;
    refresh();
    auto sent = co_await m_model.resendEmailChangeCode(m_pending->requestId);
    if (!self) co_return;
    m_isResending = false;
    if (sent) {
        // Emptying both fields makes canConfirm() false until two full codes have been entered
        // again. clear() does not emit textEdited, so the refresh() at the end is what updates the
        // button.
        m_oldCode->clear();
        m_newCode->clear();
        m_resent = true;
    } else {
        m_confirmErrorText = accountFailureText(sent.error(), u"account.emailChangeConnError");
    }
    refresh();
}

// Returns to the form after the request has been withdrawn. m_pending is reset only after the
// wait, because it supplies the request id and keeps the code page up until then. The form still
// holds the typed username and email.
QCoro::Task<> EditProfileSheet::cancelChange()
{
    if (!m_pending) co_return;
    QPointer<EditProfileSheet> self(this);
    co_await m_model.cancelEmailChange(m_pending->requestId);
    if (!self) co_return;
    m_pending.reset();
    m_oldCode->clear();
    m_newCode->clear();
    m_confirmErrorText.reset();
    m_resent = false;
    refresh();
}

// Escape and closing the dialog arrive here. On the code page they step back to the form instead
// of closing, so it takes a second one to leave the sheet.
void EditProfileSheet::reject()
{
    if (m_pending) {
        cancelChange();
        return;
    }
    AccountEntrySheet::reject();
}

// ---- Change password -----------------------------------------------------------------------------

ChangePasswordSheet::ChangePasswordSheet(app::AccountActions& model, QWidget* parent)
    : AccountEntrySheet(parent, 520, 700, localize(u"account.changePasswordTitle")), m_model(model)
{
    setObjectName(QStringLiteral("changePasswordSheet"));
    auto* fields = new ui::EntryGroup;
    m_current = new AccountFieldRow(localize(u"account.currentPassword"), localize(u"account.passwordRequired"), true);
    m_new = new AccountFieldRow(localize(u"account.newPassword"), localize(u"account.passwordMinHint"), true);
    m_confirm = new AccountFieldRow(localize(u"account.confirmNewPassword"), localize(u"account.passwordRequired"), true);
    m_current->field()->setObjectName(QStringLiteral("currentPassword"));
    m_new->field()->setObjectName(QStringLiteral("newPassword"));
    m_confirm->field()->setObjectName(QStringLiteral("confirmPassword"));
    for (auto* row : {m_current, m_new, m_confirm}) {
        fields->addRow(row);
        connect(row->field(), &QLineEdit::textChanged, this, [this] { refresh(); });
    }
    addContent(fields);
    m_mismatchText = new AccountErrorText(localize(u"account.passwordsDontMatch"));
    m_mismatchText->setObjectName(QStringLiteral("passwordsDontMatch"));
    m_errorText = new AccountErrorText;
    m_errorText->setObjectName(QStringLiteral("passwordError"));
    addContent(m_mismatchText);
    addContent(m_errorText);
    setReturnOrder({currentField(), newField(), confirmField()});
    connect(this, &ui::EntrySheet::saveRequested, this, [this] { save(); });
    refresh();
}

// Stays false while the confirmation is empty, so the message does not appear before the user has
// reached that field. Save is still blocked then, as canSave() requires both entries to be equal.
bool ChangePasswordSheet::mismatch() const
{
    return !m_confirm->text().isEmpty() && m_new->text() != m_confirm->text();
}

// The length is counted with characterCount() and not in UTF-16 units, so a character stored as
// several units is not counted several times. Seven characters are refused, eight pass. No
// trimming takes place: spaces are part of a password.
bool ChangePasswordSheet::canSave() const
{
    return !m_current->text().isEmpty() && platform::characterCount(m_new->text()) >= 8 && m_new->text() == m_confirm->text();
}

void ChangePasswordSheet::refresh()
{
    setCanSave(canSave());
    setSaving(m_isSaving);
    m_mismatchText->setVisible(mismatch());
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
}

// The comparison is repeated here so that two differing entries never reach changePassword(),
// however the save was requested. On success the sheet does not close directly but waits for the
// user to dismiss the alert.
QCoro::Task<> ChangePasswordSheet::save()
{
    QPointer<ChangePasswordSheet> self(this);
    m_error.reset();
    if (m_new->text() != m_confirm->text()) {
        m_error = localize(u"account.passwordsDontMatch");
        refresh();
        co_return;
    }
    m_isSaving = true;
    refresh();
    auto changed = co_await m_model.changePassword(m_current->text(), m_new->text());
    if (!self) co_return;
    if (changed) {
        auto* alert = new QMessageBox(this);
        alert->setObjectName(QStringLiteral("passwordChangedAlert"));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setTextFormat(Qt::PlainText);
        alert->setText(localize(u"account.passwordChanged"));
        alert->addButton(ui::withoutMnemonics(localize(u"common.ok")), QMessageBox::AcceptRole);
        // finished() fires however the alert is dismissed, by its button or by Escape, so the
        // sheet cannot stay behind. Since open() does not block, the lines after this branch run
        // while the alert is still showing.
        connect(alert, &QMessageBox::finished, this, [this] { accept(); });
        m_alert = alert;
        alert->open();
    } else {
        m_error = accountFailureText(changed.error(), u"account.passwordChangeConnError");
    }
    m_isSaving = false;
    refresh();
}

// ---- Active sessions -----------------------------------------------------------------------------

ActiveSessionsSheet::ActiveSessionsSheet(app::AccountActions& model, QWidget* parent)
    : AccountEntrySheet(parent, 520, 520, localize(u"account.activeSessionsTitle"), false), m_model(model)
{
    setObjectName(QStringLiteral("activeSessionsSheet"));
    m_content = new QWidget;
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    addContent(m_content);
    // The model, the list and its delegate are created once and kept for the life of the sheet.
    // refresh() only takes the list out of the column and puts it back, which keeps these
    // connections valid.
    m_sessionModel = new SessionListModel(this);
    m_list = new SettingsRowList(m_content);
    m_list->setObjectName(QStringLiteral("sessionList"));
    m_list->setDividerInset(60);
    auto* delegate = new SessionRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setModel(m_sessionModel);
    m_list->hide();
    // Shared by the mouse and keyboard paths. The row is checked against the model before use
    // because it comes from the view, and while one session is being signed out no further
    // question is opened.
    const auto ask = [this](int row) {
        if (row >= 0 && row < m_sessionModel->rowCount() && !m_working) askSignOut(m_sessionModel->row(row).session);
    };
    connect(delegate, &SessionRowDelegate::signOutClicked, this, ask);
    // From the keyboard: Return on the current row is its Sign out.
    connect(m_list, &SettingsRowList::rowTriggered, this, ask);
    refresh();
    load();
}

// The order of the tests decides names that match more than once: "Chrome on Mac" is a laptop
// because "mac" is tested before the browsers, and "Safari on iPad" is an iPad. "Firefox on
// Windows" falls through to the globe, and a name matching nothing gets the iPhone symbol.
QString ActiveSessionsSheet::deviceSymbol(const QString& deviceName)
{
    const QString name = deviceName.toLower();
    if (name.contains(u"mac")) return QStringLiteral("laptopcomputer");
    if (name.contains(u"ipad")) return QStringLiteral("ipad");
    for (const char16_t* web : {u"chrome", u"safari", u"firefox", u"edge", u"windows", u"web", u"browser", u"linux"})
        if (name.contains(QStringView(web))) return QStringLiteral("globe");
    return QStringLiteral("iphone");
}

// Runs at construction and again from Retry. A failure leaves m_sessions as it was, and refresh()
// shows the load error only when that list is empty.
QCoro::Task<> ActiveSessionsSheet::load()
{
    QPointer<ActiveSessionsSheet> self(this);
    m_isLoading = true;
    m_loadError.reset();
    refresh();
    auto list = co_await m_model.listSessions();
    if (!self) co_return;
    m_isLoading = false;
    if (list)
        m_sessions = *list;
    else
        m_loadError = accountFailureText(list.error(), u"account.couldntLoadSessions");
    refresh();
}

// The extra message appears only for the session this app itself is using. The lambda holds its
// own copy of the session, because the rows may be replaced while the question is open.
QMessageBox* ActiveSessionsSheet::askSignOut(const app::AccountSession& session)
{
    return confirmationDialog(this, localize(u"mac.accountSignOutDeviceTitle", {{u"device", session.deviceName}}),
                              session.isCurrent ? localize(u"mac.accountSignOutThisMac") : QString(),
                              localize(u"account.signOut"), [this, session] { signOut(session); });
}

// Takes the session by value so that the coroutine frame owns it: it is read again after the wait,
// when the dialog's copy or the list entry may no longer exist.
QCoro::Task<> ActiveSessionsSheet::signOut(app::AccountSession session)
{
    if (m_working) co_return;
    QPointer<ActiveSessionsSheet> self(this);
    m_actionError.reset();
    // Holds the id of the session being revoked, and so doubles as the busy flag and as the mark
    // sessionRows() receives. It is reset as soon as the reply arrives, on success and failure
    // alike, or no other session could be signed out.
    m_working = session.id;
    refresh();
    auto revoked = co_await m_model.revokeSession(session);
    if (!self) co_return;
    m_working.reset();
    if (revoked) {
        // Signing out the current session ends the sheet. For another device the entry is removed
        // locally by id, without loading the list again.
        if (session.isCurrent) {
            accept();
            co_return;
        }
        m_sessions.removeIf([&](const app::AccountSession& s) { return s.id == session.id; });
    } else {
        // The server's own refusal says more than a generic line about loading.
        m_actionError = accountFailureText(revoked.error(), u"account.couldntLoadSessions");
    }
    refresh();
}

// Rebuilds the column for one of three states: loading, load failed with nothing to show, or the
// list with an optional error beneath it. The list widget is exempted from the clearing because
// the same object is added again, whereas the other widgets are created anew each time.
void ActiveSessionsSheet::refresh()
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    ui::retireLayoutItems(column, ui::RetiredWidgets::stayChildren, m_list);
    m_list->hide();
    if (m_isLoading) {
        auto* busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("sessionsLoading"));
        // An equal minimum and maximum of zero makes the bar show activity without a percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setMaximumWidth(T::settings::busyBarMaxWidth);
        auto* area = new QWidget;
        area->setFixedHeight(T::settings::busyAreaHeight);
        auto* centre = new QHBoxLayout(area);
        centre->addWidget(busy, 0, Qt::AlignCenter);
        column->addWidget(area);
        return;
    }
    if (m_loadError && m_sessions.isEmpty()) {
        auto* text = new ui::ThemedLabel(*m_loadError, T::typeSize::body, ui::FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped);
        text->setObjectName(QStringLiteral("sessionsLoadError"));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        auto* retry = new ui::PNCapsuleButton(localize(u"common.retry"),
                                              {.kind = ui::PNCapsuleButtonStyle::Kind::secondary, .small = true});
        retry->setObjectName(QStringLiteral("sessionsRetry"));
        connect(retry, &QAbstractButton::clicked, this, [this] { load(); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        return;
    }
    m_sessionModel->setRows(sessionRows(m_sessions, m_working));
    column->addWidget(m_list);
    m_list->show();
    if (m_actionError) {
        auto* error = new AccountErrorText(*m_actionError);
        error->setObjectName(QStringLiteral("sessionsActionError"));
        error->setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
        column->addWidget(error);
    }
}

// ---- Delete account ------------------------------------------------------------------------------

DeleteAccountSheet::DeleteAccountSheet(app::SessionState& session, app::AccountActions& account, QWidget* parent)
    : AccountEntrySheet(parent, 520, 700, localize(u"account.deleteAccountTitle"), false), m_session(session),
      m_model(account)
{
    setObjectName(QStringLiteral("deleteAccountSheet"));
    auto* mark = new ui::IconTile(QStringLiteral("exclamationmark.triangle.fill"), T::negative(), 64, T::iconTile::alertRadius);
    addContent(mark);
    auto* warning = new ui::ThemedLabel(localize(u"account.deleteAccountWarning"), T::typeSize::body, ui::FontWeight::regular,
                                     T::inkSecondary(), ui::TextLines::wrapped);
    warning->setAlignment(Qt::AlignHCenter);
    addContent(warning);
    // Without a password the sheet offers only a help text, with no field and no delete button.
    // refresh() and askConfirmation() therefore test these members before using them.
    if (passwordCase()) {
        auto* group = new ui::EntryGroup;
        m_password = new AccountFieldRow(localize(u"account.currentPassword"), localize(u"account.passwordRequired"), true);
        m_password->field()->setObjectName(QStringLiteral("deletePassword"));
        group->addRow(m_password);
        addContent(group);
        connect(m_password->field(), &QLineEdit::textChanged, this, [this] { refresh(); });
        connect(m_password->field(), &QLineEdit::returnPressed, this, [this] { askConfirmation(); });
        m_delete = new ui::PNCapsuleButton(localize(u"account.deleteAccountButton"),
                                           {.kind = ui::PNCapsuleButtonStyle::Kind::destructive, .fillsWidth = true});
        m_delete->setObjectName(QStringLiteral("deleteAccountButton"));
        connect(m_delete, &QAbstractButton::clicked, this, [this] { askConfirmation(); });
        addContent(m_delete);
    } else {
        addContent(new ui::ThemedLabel(localize(u"mac.directAppleAccountHelp"), T::typeSize::body, ui::FontWeight::regular,
                                    T::inkSecondary(), ui::TextLines::wrapped));
    }
    m_errorText = new AccountErrorText;
    m_errorText->setObjectName(QStringLiteral("deleteError"));
    m_errorText->setAlignment(Qt::AlignHCenter);
    addContent(m_errorText);
    refresh();
}

// Only an account whose hasPassword equals false takes the other path; having no account at all
// counts as the password case.
bool DeleteAccountSheet::passwordCase() const
{
    const auto account = m_session.signedInAccount();
    return !account || account->hasPassword != false;
}

void DeleteAccountSheet::refresh()
{
    if (m_delete) {
        m_delete->setTitle(localize(m_isDeleting ? u"common.deleting" : u"account.deleteAccountButton"));
        m_delete->setEnabled(!m_password->text().isEmpty() && !m_isDeleting);
    }
    m_errorText->setText(m_error.value_or(QString()));
    m_errorText->setVisible(m_error.has_value());
}

// Return in the password field leads here as well as the button, and it is not held back by the
// button's disabled state, so the same conditions are tested again. Returns null when no question
// was opened.
QMessageBox* DeleteAccountSheet::askConfirmation()
{
    if (!m_password || m_password->text().isEmpty() || m_isDeleting) return nullptr;
    return confirmationDialog(this, localize(u"account.deleteAccountConfirmTitle"),
                              localize(u"account.deleteAccountConfirmMessage"), localize(u"account.deleteAccountButton"),
                              [this] { remove(); });
}

QCoro::Task<> DeleteAccountSheet::remove()
{
    QPointer<DeleteAccountSheet> self(this);
    m_error.reset();
    m_isDeleting = true;
    refresh();
    // The password is passed as an optional, so "none" stays distinct from empty text. The account
    // is consulted again because it may have changed since the field was created.
    std::optional<QString> password;
    if (passwordCase() && m_password) password = m_password->text();
    auto deleted = co_await m_model.deleteAccount(password, std::nullopt);
    if (!self) co_return;
    if (deleted) {
        accept();
        m_isDeleting = false;
        co_return;
    }
    // The sheet stays open with the password still in its field, so the user can try again after
    // reading the error.
    m_error = accountFailureText(deleted.error(), u"account.deleteAccountConnError");
    m_isDeleting = false;
    refresh();
}

}  // namespace pennrook::settings

#include "moc_AccountSheets.cpp"
