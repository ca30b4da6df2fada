/*
 * Builds the sheet's rows for one of two modes, adding or reconnecting, fixed at construction, and
 * runs the save. An edit of any row comes back through refresh(), which works out the save button,
 * the hints and the busy look again from the fields, m_checking and m_problem. A save request goes
 * to checkAndSave(), which copies what it needs out of the sheet before it awaits the console,
 * because the sheet may be gone when the answer arrives.
 */
#include "features/admin/AdminAppSheet.h"

#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "ui/Accent.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryRows.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace pennrook::features::admin {

namespace {

// Narrows the half-open range [from, to) from both ends, so a text of blanks only ends with from
// == to and gives an empty string. Unlike trimmed() it leaves line breaks alone: " \tTamsel "
// becomes "Tamsel", while "Tamsel\n" is unchanged.
QString withoutSpacesAndTabs(const QString& text)
{
    qsizetype from = 0, to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

}  // namespace

AdminAppSheet::AdminAppSheet(app::AdminConsoleAccess& console, std::optional<app::AdminAppEntry> reconnect,
                             std::function<void()> onDone, QWidget* parent)
    : EntrySheet(parent, 480, 700), m_console(console), m_reconnect(std::move(reconnect)), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("admin.appSheet"));
    // Closing deletes the sheet, so code that runs on after an await has to hold it through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setCenter(new ui::EntrySheetTitle(m_reconnect ? QStringLiteral("Reconnect ") + m_reconnect->name
                                                  : QStringLiteral("Add App")));
    setSaveLabel(m_reconnect ? QStringLiteral("Reconnect") : QStringLiteral("Add"));

    QWidget* header;
    if (m_reconnect)
        header = new AdminAppIconView(adminAppIconFor(m_reconnect->id, m_reconnect->name, m_reconnect->baseURL), 52,
                                      consolePink());
    else
        header = new ui::IconTile(QStringLiteral("plus.app"), ui::AccentStore::shared().color(), 52, ui::DesignTokens::iconTile::sheetRadius);
    addContent(centredInRow(header, this));

    auto* group = new ui::EntryGroup;
    // These rows are made only when adding. In a reconnect m_name, m_server and m_users stay null,
    // so test m_reconnect before using them.
    if (!m_reconnect) {
        m_name = new ui::EntryTextRow(QStringLiteral("Name"), QStringLiteral("Tamsel"));
        m_name->setObjectName(QStringLiteral("admin.sheet.name"));
        m_server = new ui::EntryTextRow(QStringLiteral("Server address"), QStringLiteral("https://admin.example.com"));
        m_server->setObjectName(QStringLiteral("admin.sheet.server"));
        group->addRow(m_name);
        group->addRow(m_server);
        connect(m_name, &ui::EntryTextRow::textChanged, this, &AdminAppSheet::refresh);
        connect(m_server, &ui::EntryTextRow::textChanged, this, &AdminAppSheet::refresh);
    }
    m_key = new AdminSecureRow(QStringLiteral("Admin API key"));
    m_key->setObjectName(QStringLiteral("admin.sheet.key"));
    group->addRow(m_key);
    connect(m_key, &AdminSecureRow::textChanged, this, &AdminAppSheet::refresh);
    if (!m_reconnect) {
        m_users = new ui::EntryToggleRow(QStringLiteral("Has user accounts"),
                                         QStringLiteral("Its users appear in Users with their accounts."));
        m_users->setObjectName(QStringLiteral("admin.sheet.hasUsers"));
        // Switched on before toggled is connected: the handler calls refresh(), which needs
        // m_problemHint, and that is not made yet.
        m_users->setOn(true);
        group->addRow(m_users);
        connect(m_users, &ui::EntryToggleRow::toggled, this, [this](bool on) {
            // The hint under the switch says what the choice means.
            const QString with = QStringLiteral("Its users appear in Users with their accounts.");
            // The label is found by its text, so both wordings must stay identical to the ones
            // used here and in the row's constructor; otherwise the hint stops changing.
            const QString without = QStringLiteral("Users lists its App Store customers; there are no accounts to change.");
            for (QLabel* hint : m_users->findChildren<QLabel*>())
                if (hint->text() == with || hint->text() == without) hint->setText(on ? with : without);
            refresh();
        });
    }
    addContent(group);

    const ui::AdaptiveColor& red = consoleRed();
    if (!m_reconnect) {
        m_addressHint = new AdminSheetHint(QStringLiteral("Use the server's https address, without a path or port."), red);
        m_addressHint->setObjectName(QStringLiteral("admin.sheet.addressHint"));
        addContent(m_addressHint);
    }
    m_problemHint = new AdminSheetHint({}, red);
    m_problemHint->setObjectName(QStringLiteral("admin.sheet.problem"));
    addContent(m_problemHint);

    // The dropped task still runs to its end, as a QCoro task starts at once and does not need its
    // handle. Being static, the coroutine takes the guarded pointer instead of relying on `this`.
    connect(this, &EntrySheet::saveRequested, this, [this] { (void)checkAndSave(QPointer<AdminAppSheet>(this)); });
    refresh();
}

app::AdminAppForm AdminAppSheet::form() const
{
    app::AdminAppForm form;
    if (m_reconnect) {
        // The stored app's name, address and flag; only the key is typed.
        form.name = m_reconnect->name;
        form.server = m_reconnect->baseURL.toString();
        form.hasUsers = m_reconnect->hasUsers;
    } else {
        form.name = m_name->text();
        form.server = m_server->text();
        form.hasUsers = m_users->isOn();
    }
    form.key = m_key->text();
    return form;
}

// Reconnecting puts the stored name and address through the same tests, so the typed key decides
// only while those two still pass.
bool AdminAppSheet::formCanSave() const
{
    const app::AdminAppForm f = form();
    return !withoutSpacesAndTabs(f.name).isEmpty() && m_console.acceptsAddress(f.server) && !f.key.trimmed().isEmpty();
}

// An empty field is not called wrong; the hint waits for the first character. m_reconnect is
// tested first because m_server is null in that mode.
bool AdminAppSheet::showsAddressHint() const
{
    return !m_reconnect && !m_server->text().isEmpty() && !m_console.acceptsAddress(m_server->text());
}

void AdminAppSheet::refresh()
{
    setCanSave(formCanSave() && !m_checking);
    setSaving(m_checking);
    if (m_addressHint) m_addressHint->setVisible(showsAddressHint());
    m_problemHint->setText(m_problem.value_or(QString()));
    m_problemHint->setVisible(m_problem.has_value());
}

// Callers change m_checking before this call, so its single refresh() shows both changes together.
void AdminAppSheet::setProblem(std::optional<QString> problem)
{
    m_problem = std::move(problem);
    refresh();
}

QCoro::Task<> AdminAppSheet::checkAndSave(QPointer<AdminAppSheet> sheet)
{
    if (!sheet || sheet->m_checking || !sheet->formCanSave()) co_return;
    const app::AdminAppForm form = sheet->form();
    const std::optional<QString> reconnect = sheet->m_reconnect ? std::optional(sheet->m_reconnect->id) : std::nullopt;
    // The caller's follow-up runs after a save even when the sheet was closed meanwhile.
    const std::function<void()> onDone = sheet->m_onDone;
    // The console can go during the await as well; onDone is then skipped.
    QPointer<app::AdminConsoleAccess> console(&sheet->m_console);
    sheet->m_checking = true;
    sheet->setProblem(std::nullopt);
    // From here until the check of `sheet` only the local copies may be used.
    auto saved = co_await console->connectApp(form, reconnect);
    if (saved && onDone && console) onDone();
    if (!sheet) co_return;
    sheet->m_checking = false;
    if (!saved) {
        // An empty text: the console went meanwhile (a sign-out); nothing was kept.
        sheet->setProblem(saved.error().isEmpty() ? std::optional<QString>() : std::optional(saved.error()));
        co_return;
    }
    // No refresh() follows a success here, so the button is not released before the sheet closes.
    sheet->accept();
}

}  // namespace pennrook::features::admin

#include "moc_AdminAppSheet.cpp"
