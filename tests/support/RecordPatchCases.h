#pragma once

// The cases of a form's save over a stored record, taken from the record's own field table, so that
// a field added to a record later joins every form's test by itself.
//
// A test gives two fixtures of the record, A and B, filled in every field and differing in every
// row (checked here: a new field fails the test until the fixtures fill it), and the form's save.
// For each row of the table: the form was opened on A, the document meanwhile took that row from B;
// a save with no edit leaves the document's record as it is, and a save with one edit changes only
// what the edit changes. A list row is also changed element by element meanwhile (an element added,
// changed and removed: records with ids by their id, other records by place, plain values as a set,
// a map by key), and the save keeps that too. The row that stamps when a record was made
// (`createdAt`) taken from B is a record made again under the id: the save is refused.
//
// The rows are walked here on their own, not through RecordPatch, so a fault of the patch cannot
// hide in the cases it is tested with.

#include "model/document/RecordFields.h"
#include "model/document/RecordMerge.h"
#include "model/document/SaveOverRecord.h"
#include "model/document/TransactionList.h"

#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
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

template <class T>
struct ListOf : std::false_type {};
template <class E>
struct ListOf<QList<E>> : std::true_type {
    using Element = E;
};
template <>
struct ListOf<pennrook::model::TransactionList> : std::true_type {
    using Element = pennrook::model::Transaction;
};

template <class T>
struct MapOf : std::false_type {};
template <class K, class V>
struct MapOf<QMap<K, V>> : std::true_type {};

template <class T>
concept WithId = HasFieldTable<T> && requires(T e) { e.id = QString(); };

template <class T>
constexpr bool plainValue = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, QString>;

// How an element changes meanwhile.
enum class ElementChange { added, changed, removed };

inline const char* nameOf(ElementChange c)
{
    return c == ElementChange::added ? "an element added" : c == ElementChange::changed ? "an element changed" : "an element removed";
}

template <class L>
void setAt(L& list, qsizetype i, const typename ListOf<L>::Element& e)
{
    if constexpr (std::is_same_v<L, pennrook::model::TransactionList>)
        list.replace(i, e);
    else
        list[i] = e;
}

// `a` with one element added, changed or removed, taken from `b`; false when the lists give no such change.
template <class L>
bool changedList(L& a, const L& b, ElementChange change)
{
    using E = typename ListOf<L>::Element;
    if (change == ElementChange::removed) {
        if (a.isEmpty()) return false;
        a.removeAt(0);
        return true;
    }
    if (b.isEmpty()) return false;
    if constexpr (WithId<E>) {
        E e = b.at(0);
        if (change == ElementChange::changed) {
            if (a.isEmpty()) return false;
            e.id = a.at(0).id;
            if (e == a.at(0)) return false;
            setAt(a, 0, e);
            return true;
        }
        for (const E& held : a)
            if (held.id == e.id) e.id += QStringLiteral("-meanwhile");
        a.append(e);
        return true;
    } else if constexpr (plainValue<E>) {
        if (change == ElementChange::changed) return false;  // a set's element is added or removed
        for (const E& e : b)
            if (!a.contains(e)) {
                a.append(e);
                return true;
            }
        return false;
    } else {
        if (change == ElementChange::changed) {
            if (a.isEmpty() || a.at(0) == b.at(0)) return false;
            setAt(a, 0, b.at(0));
            return true;
        }
        a.append(b.at(0));
        return true;
    }
}

template <class M>
bool changedMap(M& a, const M& b, ElementChange change)
{
    if (change == ElementChange::removed) {
        if (a.isEmpty()) return false;
        a.erase(a.begin());
        return true;
    }
    if (b.isEmpty()) return false;
    if (change == ElementChange::changed) {
        if (a.isEmpty() || a.first() == b.first()) return false;
        a.first() = b.first();
        return true;
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key())) {
            a.insert(it.key(), it.value());
            return true;
        }
    return false;
}

template <class M>
bool changedCollection(M& a, const M& b, ElementChange change)
{
    if constexpr (ListOf<M>::value)
        return changedList(a, b, change);
    else if constexpr (MapOf<M>::value)
        return changedMap(a, b, change);
    else
        return false;
}

// Changes one element of the list (or map) row `row` of `into`, from the same row of `from`.
template <class Record>
bool changeElement(Record& into, const Record& from, const QString& prefix, const QString& row, ElementChange change)
{
    bool done = false;
    pennrook::platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(into.*f.member)>;
        const QString key = keyOf(prefix, f);
        if (done) return;
        M& x = into.*f.member;
        const M& y = from.*f.member;
        if constexpr (NestedRecord<M>::value && NestedRecord<M>::optional) {
            if (row.startsWith(key + u'.') && x && y) done = changeElement(*x, *y, key + u'.', row, change);
        } else if constexpr (NestedRecord<M>::value) {
            if (row.startsWith(key + u'.')) done = changeElement(x, y, key + u'.', row, change);
        } else if (key == row) {
            if constexpr (requires { x.has_value(); *x; }) {
                if (x && y) done = changedCollection(*x, *y, change);
            } else {
                done = changedCollection(x, y, change);
            }
        }
    });
    return done;
}

// `r` with each list of plain values sorted: a set kept as a list, whose order carries no meaning
// (a list a record names as ordered stays as it is).
template <class Record>
void sortSets(Record& r)
{
    pennrook::platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(r.*f.member)>;
        M& x = r.*f.member;
        if constexpr (NestedRecord<M>::value && NestedRecord<M>::optional) {
            if (x) sortSets(*x);
        } else if constexpr (NestedRecord<M>::value) {
            sortSets(x);
        } else if (!pennrook::model::ListsInOrder<Record>::holds(f.key)) {
            if constexpr (requires { x.has_value(); *x; }) {
                if constexpr (ListOf<std::remove_cvref_t<decltype(*x)>>::value) {
                    using E = typename ListOf<std::remove_cvref_t<decltype(*x)>>::Element;
                    if constexpr (plainValue<E>)
                        if (x) std::sort(x->begin(), x->end());
                }
            } else if constexpr (ListOf<M>::value) {
                if constexpr (plainValue<typename ListOf<M>::Element>) std::sort(x.begin(), x.end());
            }
        }
    });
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
    Record got = *saved;
    Record want = expected;
    record_patch_cases::sortSets(got);
    record_patch_cases::sortSets(want);
    EXPECT_TRUE(got == want) << "rows that differ: " << rowsDiffering(got, want).join(u", ").toStdString();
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
    // List rows that a figure of another row follows (a typed goal's history and its amount): the
    // document never changes one of their elements alone, so they are changed meanwhile only whole.
    QStringList wholeLists = {};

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
    const auto expectKept = [&](const Record& inDocument) {
        expectSameRecord(check.save(inDocument, false), inDocument);
        Record edited = inDocument;
        check.edit(edited);
        expectSameRecord(check.save(inDocument, true), edited);
    };
    using record_patch_cases::ElementChange;
    for (const QString& row : leafRowsOf<Record>()) {
        if (check.isFixed(row)) continue;
        SCOPED_TRACE("changed meanwhile: " + row.toStdString());
        const Record inDocument = withRowFrom(check.opened, check.other, row);
        if (row == QStringLiteral("createdAt")) {
            // Another record, made under the same id after the one the form opened on was deleted.
            for (const bool withEdit : {false, true}) {
                const auto saved = check.save(inDocument, withEdit);
                EXPECT_FALSE(saved.has_value()) << "a save over a record made again under its id must be refused";
                if (!saved) {
                    EXPECT_EQ(saved.error(), pennrook::model::SaveOverRecordError::recordDeleted);
                }
            }
            continue;
        }
        expectKept(inDocument);
        if (check.wholeLists.contains(row)) continue;
        for (const ElementChange change : {ElementChange::added, ElementChange::changed, ElementChange::removed}) {
            Record elementwise = check.opened;
            if (!record_patch_cases::changeElement(elementwise, check.other, QString(), row, change)) continue;
            SCOPED_TRACE(record_patch_cases::nameOf(change));
            expectKept(elementwise);
        }
    }
}

}  // namespace testsupport
