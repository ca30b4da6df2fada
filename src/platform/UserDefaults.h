#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/json/fwd.hpp>

#include <memory>
#include <optional>

namespace pennrook::platform {

// A typed, observable preferences suite kept in one JSON file.
//
// Values keep their JSON type across restarts (a stored false reads back as a Boolean false, a whole
// number as an integer), every write replaces the file atomically and owner-only, and `changed`
// fires only when a value really changed. Reads and writes may come from any thread; the signal is
// emitted on the thread that wrote.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    explicit UserDefaults(QString filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    // The application's own suite, and the suite shared with the widget extension.
    static UserDefaults& standard();
    static UserDefaults& appGroup();
    // Where the two suites live; tests point them elsewhere by changing the home folders first.
    static QString standardSuitePath();
    static QString appGroupSuitePath();
    // Drops the process-wide suites so the next call reopens them (tests with a fresh home).
    static void resetSharedSuites();

    QString filePath() const { return m_path; }

    bool contains(const QString& key) const;
    QStringList keys() const;

    // Typed reads: nullopt when the key is missing or holds another type. An integer reads as a
    // double too, since JSON does not keep 2.0 apart from 2.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    // A dictionary of text to text, and a list of such dictionaries; nullopt when any member is not
    // text.
    std::optional<QMap<QString, QString>> stringMapValue(const QString& key) const;
    std::optional<QList<QMap<QString, QString>>> stringMapListValue(const QString& key) const;

    bool boolValue(const QString& key, bool fallback) const { return boolValue(key).value_or(fallback); }
    QString stringValue(const QString& key, const QString& fallback) const
    {
        return stringValue(key).value_or(fallback);
    }

    void setBool(const QString& key, bool value);
    void setInt(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void setData(const QString& key, const QByteArray& value);
    void setStringMap(const QString& key, const QMap<QString, QString>& value);
    void setStringMapList(const QString& key, const QList<QMap<QString, QString>>& value);
    void remove(const QString& key);
    // Copies whatever `from` holds, of any type, to `to`; false when `from` holds nothing.
    bool copyValue(const QString& from, const QString& to);
    // Removes every key that starts with `prefix` (per-account values on sign-out).
    void removeWithPrefix(const QString& prefix);

    // Reads the file again, e.g. after another process wrote it; signals the keys that changed.
    void reload();

    // The last write error, empty when the last write succeeded.
    QString lastWriteError() const;

Q_SIGNALS:
    void changed(const QString& key);

private:
    // The values as JSON, only declared here: few of those who read preferences need the JSON
    // library's headers.
    void setValue(const QString& key, boost::json::value value);
    bool writeLocked(QString* error) const;

    QString m_path;
    mutable QMutex m_mutex;
    std::unique_ptr<boost::json::object> m_values;
    QString m_lastWriteError;
};

}  // namespace pennrook::platform
