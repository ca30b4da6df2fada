#pragma once

// The cases of a form's save over a stored record, taken from the record's own field table, so that
// a field added to a record later joins every form's test by itself.
//
// A test gives two fixtures of the record, A and B, filled in every field and differing in every
// row (checked here: a new field fails the test until the fixtures fill it), and the form's save.
// For each row of the table: the form was opened on A, the document meanwhile took that row from B;
// a save with no edit leaves the document's record as it is, and a save with one edit changes only
// what the edit changes.
//
// The rows are walked here on their own, not through RecordPatch, so a fault of the patch cannot
// hide in the cases it is tested with.

#include "model/document/RecordFields.h"
#include "model/document/SaveOverRecord.h"

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <type_traits>

namespace testsupport {

namespace record_patch_cases {

template <class T>
concept HasFieldTable = requires { pennrook::platform::JsonFields<T>::fields; };

template <class T>
struct NestedRecord {
    static constexpr bool optional = false;
    static constexpr bool value = HasFieldTable<T>;
};
template <class T>
struct NestedRecord<std::optional<T>> {
    static constexpr bool optional = true;
    static constexpr bool value = HasFieldTable<T>;
};

template <class Field>
QString keyOf(const QString& prefix, const Field& f)
{
    return prefix + QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
}

template <class M>
bool filled(const M& value)
{
    if constexpr (requires { value.has_value(); })
        return value.has_value();
    else
        return true;
}

template <class Record>
void leafRows(const QString& prefix, QStringList& out)
{
    pennrook::platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(std::declval<Record>().*f.member)>;
        const QString key = keyOf(prefix, f);
        if constexpr (NestedRecord<M>::value && NestedRecord<M>::optional)
            leafRows<typename M::value_type>(key + u'.', out);
        else if constexpr (NestedRecord<M>::value)
            leafRows<M>(key + u'.', out);
        else
            out.append(key);
    });
}

template <class Record>
void alikeRows(const Record& a, const Record& b, const QString& prefix, QStringList& out)
{
    pennrook::platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(a.*f.member)>;
        const QString key = keyOf(prefix, f);
        const M& x = a.*f.member;
        const M& y = b.*f.member;
        if constexpr (NestedRecord<M>::value && NestedRecord<M>::optional) {
            if (x && y)
                alikeRows(*x, *y, key + u'.', out);
            else
                out.append(key);
        } else if constexpr (NestedRecord<M>::value) {
            alikeRows(x, y, key + u'.', out);
        } else if (!filled(x) || !filled(y) || x == y) {
            out.append(key);
        }
    });
}

template <class Record>
void differingRows(const Record& a, const Record& b, const QString& prefix, QStringList& out)
{
    pennrook::platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(a.*f.member)>;
        const QString key = keyOf(prefix, f);
        const M& x = a.*f.member;
        const M& y = b.*f.member;
        if constexpr (NestedRecord<M>::value && NestedRecord<M>::optional) {
            if (x && y)
                differingRows(*x, *y, key + u'.', out);
            else if (x.has_value() != y.has_value())
                out.append(key);
        } else if constexpr (NestedRecord<M>::value) {
            differingRows(x, y, key + u'.', out);
        } else if (!(x == y)) {
            out.append(key);
        }
    });
}

template <class Record>
bool takeRow(Record& into, const Record& from, const QString& prefix, const QString& row)
{
    bool taken = false;
    pennrook::platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(into.*f.member)>;
        const QString key = keyOf(prefix, f);
        if (taken) return;
        if (key == row) {
            into.*f.member = from.*f.member;
            taken = true;
        } else if constexpr (NestedRecord<M>::value && NestedRecord<M>::optional) {
            if (row.startsWith(key + u'.') && into.*f.member && from.*f.member)
                taken = takeRow(*(into.*f.member), *(from.*f.member), key + u'.', row);
        } else if constexpr (NestedRecord<M>::value) {
            if (row.startsWith(key + u'.')) taken = takeRow(into.*f.member, from.*f.member, key + u'.', row);
        }
    });
    return taken;
}

}  // namespace record_patch_cases

// Every row of the record's table that holds a value of its own: nested records' rows by their
// dotted keys ("pointsProgram.adjustment"), lists and plain values whole.
template <class Record>
QStringList leafRowsOf()
{
    QStringList rows;
    record_patch_cases::leafRows<Record>(QString(), rows);
    return rows;
}

// The rows in which `a` and `b` hold the same value, or either holds none.
template <class Record>
QStringList rowsAlike(const Record& a, const Record& b)
{
    QStringList rows;
    record_patch_cases::alikeRows(a, b, QString(), rows);
    return rows;
}

// The rows in which `a` and `b` differ, for a failure to name.
template <class Record>
QStringList rowsDiffering(const Record& a, const Record& b)
{
    QStringList rows;
    record_patch_cases::differingRows(a, b, QString(), rows);
    return rows;
}

// Expects `saved` to be `expected`, naming the rows that differ when it is not.
template <class Record>
void expectSameRecord(const std::expected<Record, pennrook::model::SaveOverRecordError>& saved, const Record& expected)
{
    ASSERT_TRUE(saved.has_value()) << "the save was refused";
    EXPECT_TRUE(*saved == expected) << "rows that differ: " << rowsDiffering(*saved, expected).join(u", ").toStdString();
}

// `a` with its row `row` taken from `b`.
template <class Record>
Record withRowFrom(Record a, const Record& b, const QString& row)
{
    const bool taken = record_patch_cases::takeRow(a, b, QString(), row);
    EXPECT_TRUE(taken) << "no row " << row.toStdString();
    return a;
}

// One form's save over a stored record, for `expectSavesOnlyTheEdit`.
template <class Record>
struct FormSaveCheck {
    // The record the form opens on, and one that differs from it in every row.
    Record opened{};
    Record other{};
    // Runs the form, opened on `opened`, to its save over a document that holds `inDocument` now
    // (with the form's one edit made, or none) and answers the record the document then holds.
    std::function<std::expected<Record, pennrook::model::SaveOverRecordError>(const Record& inDocument, bool withEdit)> save{};
    // What the form's one edit does to a record.
    std::function<void(Record&)> edit{};
    // Rows the document cannot change under an open form (the record's id), or that the form's save
    // sets whatever they hold (what a kind of record never has): left out of the cases. A nested
    // record's key stands for all its rows.
    QStringList fixed = {QStringLiteral("id")};

    bool isFixed(const QString& row) const
    {
        for (const QString& f : fixed)
            if (row == f || row.startsWith(f + u'.')) return true;
        return false;
    }
};

template <class Record>
void expectSavesOnlyTheEdit(const FormSaveCheck<Record>& check)
{
    const QStringList alike = rowsAlike(check.opened, check.other);
    QStringList unexpected;
    for (const QString& row : alike)
        if (!check.isFixed(row)) unexpected << row;
    ASSERT_TRUE(unexpected.isEmpty()) << "the fixtures must be filled and differ in every row; alike: "
                                      << unexpected.join(u", ").toStdString();

    {
        SCOPED_TRACE("nothing changed meanwhile");
        expectSameRecord(check.save(check.opened, false), check.opened);
        Record edited = check.opened;
        check.edit(edited);
        EXPECT_FALSE(edited == check.opened) << "the edit must change the record";
        expectSameRecord(check.save(check.opened, true), edited);
    }
    for (const QString& row : leafRowsOf<Record>()) {
        if (check.isFixed(row)) continue;
        SCOPED_TRACE("changed meanwhile: " + row.toStdString());
        const Record inDocument = withRowFrom(check.opened, check.other, row);
        expectSameRecord(check.save(inDocument, false), inDocument);
        Record edited = inDocument;
        check.edit(edited);
        expectSameRecord(check.save(inDocument, true), edited);
    }
}

}  // namespace testsupport
