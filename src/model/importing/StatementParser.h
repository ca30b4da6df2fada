#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Reading the dates and transaction rows of a card statement's text lines (from a PDF's text or
// pasted by the user). Nothing here fails: what cannot be read is left out.
namespace pennrook::model::importing {

// One transaction read from a statement.
struct ParsedStatementRow {
    QString date;  // "yyyy-MM-dd"
    QString description;
    double amount = 0;  // charges positive, credits (payments, refunds) negative
    QString raw;        // the normalised text it was read from
    std::optional<QString> cardLast4;

    bool operator==(const ParsedStatementRow&) const = default;
};

// A date at the start of a text.
struct LeadingDate {
    QString iso;
    QString rest;  // the text after the date, spaces and tabs trimmed
    bool hasYear = false;

    bool operator==(const LeadingDate&) const = default;
};

// "yyyy-MM-dd" of a real calendar day; the month counts from 0.
std::optional<QString> isoDate(int year, int monthIndex, int day);

// The date a text starts with, in one of the shapes statements use (day first). A date without a
// year takes `year`, or the year before when its month lies after the statement month.
std::optional<LeadingDate> leadingDate(const QString& text, int year, std::optional<int> statementMonth = std::nullopt);

// Every date with a year that starts somewhere in a text, in text order.
QStringList datesWithYear(const QString& text);

// The statement's own date (its closing date, or the end of its period) from the keyword lines
// near its top.
std::optional<QString> readStatementDate(const QStringList& lines);

// The statement's year: of its date, else of a keyword line, else of the first dated line, else
// this year.
int inferYear(const QStringList& lines);

// The statement's own date and year, read once for lines whose rows are read next.
struct StatementDating {
    std::optional<QString> date;  // readStatementDate's
    int year = 0;                 // inferYear's
};
StatementDating readStatementDating(const QStringList& lines);

// The transactions of a statement's lines, in line order. A transaction may wrap over up to four
// lines; card-number lines say which card the rows after them belong to. A date without a year
// takes `year`, or the year before when its month lies after the month of the statement's date.
QList<ParsedStatementRow> parseRows(const QStringList& lines, int year);
// The same with the statement's date already read (`dating`, of these very lines).
QList<ParsedStatementRow> parseRows(const QStringList& lines, const StatementDating& dating);

// One line, or joined lines, as a row.
std::optional<ParsedStatementRow> parseRow(const QString& text, int year, std::optional<int> statementMonth = std::nullopt);

// A statement's number text ("1.234,56", "45.000", "12,5"); NaN when it is not one.
double parseStatementAmount(const QString& text);

// Empty, a balance or total line, a column title or a page line.
bool isNoiseLine(const QString& normalisedText);

}  // namespace pennrook::model::importing
