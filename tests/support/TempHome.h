#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

// Points HOME and the XDG folders at a fresh temporary folder for its lifetime and puts the old
// values back afterwards. The shared preference suites are reopened on both edges.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString configHome() const;
    QString dataHome() const;

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

// A test whose every case runs in a home of its own.
class TempHomeTest : public ::testing::Test {
protected:
    TempHome home;
};

}  // namespace testsupport
