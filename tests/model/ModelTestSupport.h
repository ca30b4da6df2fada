/*
 * Reads JSON fixtures and passes values through the JSON reader and writer. A failure is recorded
 * as a gtest failure and an empty value is returned, so the calling test runs on.
 */
#pragma once

#include "model/document/AppData.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "support/TestPaths.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace modeltest {

inline QByteArray readFixture(const char* name)
{
    QFile f(testsupport::testsDir() + QStringLiteral("/model/fixtures/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

template <class T>
T decodeOrFail(QByteArrayView json)
{
    auto r = pennrook::platform::decodeJson<T>(json);
    EXPECT_TRUE(r.has_value()) << (r ? std::string() : r.error().message().toStdString());
    // EXPECT_TRUE does not leave the function, so a failed decode still needs something to return;
    // T must therefore be default constructible.
    return r ? std::move(*r) : T{};
}

template <class T>
QByteArray encodeOrFail(const T& value)
{
    auto r = pennrook::platform::encodeJson(value);
    EXPECT_TRUE(r.has_value()) << (r ? std::string() : r.error().message().toStdString());
    return r ? *r : QByteArray();
}

inline pennrook::model::AppData fixtureDocument() { return decodeOrFail<pennrook::model::AppData>(readFixture("document.json")); }

}  // namespace modeltest
