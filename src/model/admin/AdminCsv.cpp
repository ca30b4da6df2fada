#include "model/admin/AdminCsv.h"

namespace pennrook::model::admin {

namespace {

// A plain decimal number as the exports write them: an optional sign, digits, at most one point.
// Anything else in a numeric column (a formula, "1e3", "0x10", "-") is guarded like any text.
bool isPlainNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') digits = true;
        else if (c == u'.' && !point) point = true;
        else return false;
    }
    return digits;
}

bool startsLikeFormula(const QString& field)
{
    for (const QChar c : field) {
        if (c.isSpace()) continue;
        return c == u'=' || c == u'+' || c == u'-' || c == u'@';
    }
    return false;
}

}  // namespace

QString csvRow(const QStringList& fields, const QSet<int>& numericColumns)
{
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i];
        if (i > 0) line += u',';
        line += u'"';
        const bool spared = numericColumns.contains(i) && isPlainNumber(field);
        if (!spared && startsLikeFormula(field)) line += u'\'';
        for (const QChar c : field) {
            if (c == u'"') line += u'"';
            line += c;
        }
        line += u'"';
    }
    return line;
}

QString csvDocument(const QStringList& header, const QList<QStringList>& rows, const QSet<int>& numericColumns)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QString text = csvRow(header) + lineEnd;
    for (const QStringList& row : rows) text += csvRow(row, numericColumns) + lineEnd;
    return text;
}

}  // namespace pennrook::model::admin
