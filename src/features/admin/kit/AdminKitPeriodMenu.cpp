/*
 * Offers the console's report periods in a chip and sends the chosen one back. Periods travel
 * through the menu as text keys, written by periodKey and read back by periodOfKey. A choice
 * changes the console alone; title and mark are then read from the console by follow, so they show
 * the period it really holds.
 */
#include "features/admin/kit/AdminKitPeriodMenu.h"

#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminPeriodChoices.h"

#include <QtWidgets/QMenu>

namespace pennrook::features::admin {

namespace {

using model::admin::AdminPeriod;

QString periodKey(const AdminPeriod& period)
{
    // The month is padded to two digits: March 2024 becomes "2024-03". All time has no year or
    // month to read, so it is tested first.
    return period.isAllTime() ? QStringLiteral("all")
                              : QStringLiteral("%1-%2").arg(*period.year).arg(*period.month, 2, 10, QLatin1Char('0'));
}

// In the words of the console's charts (the month's name in the app's language).
QString periodText(const AdminPeriod& period)
{
    if (period.isAllTime()) return model::admin::adminPeriodText(std::nullopt);
    return model::admin::adminPeriodText(model::admin::AdminChartMonth{*period.year, *period.month});
}

AdminPeriod periodOfKey(const QString& key)
{
    // "2024-03" splits into 2024 and 3; "all" has no dash, gives one part and so means all time. A
    // change to the key format must be made in both functions.
    const QStringList parts = key.split(u'-');
    return parts.size() == 2 ? AdminPeriod::monthOf(parts[0].toInt(), parts[1].toInt()) : AdminPeriod::allTime();
}

}  // namespace

AdminPeriodMenu::AdminPeriodMenu(app::AdminConsoleAccess& console, QWidget* parent, Today today)
    : AdminChipMenu({}, parent), m_console(console),
      m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("admin.periodMenu"));
    // The choices are counted before the press opens them.
    connect(this, &QAbstractButton::pressed, this, &AdminPeriodMenu::rebuild);
    connect(this, &AdminChipMenu::chosen, this, [this](const QString& key) { (void)m_console.selectPeriod(periodOfKey(key)); });
    connect(&console, &app::AdminConsoleAccess::periodChanged, this, &AdminPeriodMenu::follow);
    connect(&console, &app::AdminConsoleAccess::dataChanged, this, &AdminPeriodMenu::follow);
    // Fills title and choices at once, so the chip reads correctly before its first press.
    rebuild();
}

void AdminPeriodMenu::rebuild()
{
    QList<Choice> choices;
    for (const AdminPeriod& period : model::admin::adminRecentPeriods(m_today()))
        choices.append({periodText(period), periodKey(period)});
    setChoices(std::move(choices));
    follow();
}

void AdminPeriodMenu::follow()
{
    setTitle(periodText(m_console.period()));
    setCurrent(periodKey(m_console.period()));
}

QMenu* AdminPeriodMenu::menu()
{
    rebuild();
    // The QPointer is null if the last menu is already gone, which makes this delete harmless; a
    // menu returned earlier must not be used after this call.
    delete m_menu;
    m_menu = buildMenu(this);
    return m_menu;
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitPeriodMenu.cpp"
