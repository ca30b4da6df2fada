#pragma once

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace pennrook::fuzz {

// A value as the session bus hands it to the receiving object, written "type:text" with the bus's
// type letters: s, x (64-bit), i, u, t, d, b ("true"), as and av (items separated by tabs), ay;
// any other type is a string.
inline QVariant busValue(QStringView type, const QString& text)
{
    if (type == u"x") return qlonglong(text.toLongLong());
    if (type == u"t") return qulonglong(text.toULongLong());
    if (type == u"i") return text.toInt();
    if (type == u"u") return text.toUInt();
    if (type == u"d") return text.toDouble();
    if (type == u"b") return text == u"true";
    if (type == u"as") return text.split(u'\t');
    if (type == u"av") {
        QVariantList list;
        for (const QString& item : text.split(u'\t')) list.append(item);
        return list;
    }
    if (type == u"ay") return text.toUtf8();
    return text;
}

// "type:text", or a plain string without a type.
inline QVariant busValue(const QString& typed)
{
    const qsizetype colon = typed.indexOf(u':');
    if (colon < 0) return typed;
    return busValue(QStringView(typed).left(colon), typed.mid(colon + 1));
}

// A dictionary (a{sv}), one "key=type:value" line per entry.
inline QVariantMap busDictionary(const QString& input)
{
    QVariantMap map;
    for (const QString& line : input.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        map.insert(line.left(equals), busValue(line.mid(equals + 1)));
    }
    return map;
}

// A method call delivered to an object exported with its scriptable slots, as the bus library
// delivers it: to the scriptable slot of that name whose parameters the arguments match exactly,
// else to none (the caller is answered that there is no such method). Whether a slot took it.
inline bool deliverBusCall(QObject* target, const QByteArray& member, const QVariantList& arguments)
{
    const QMetaObject* meta = target->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot || !(method.attributes() & QMetaMethod::Scriptable)) continue;
        if (method.name() != member || method.parameterCount() != arguments.size() || arguments.size() > 3) continue;
        bool fits = true;
        for (qsizetype a = 0; a < arguments.size(); ++a) fits = fits && arguments[a].metaType() == method.parameterMetaType(int(a));
        if (!fits) continue;
        const auto arg = [&arguments](qsizetype a) {
            return a < arguments.size() ? QGenericArgument(arguments[a].typeName(), arguments[a].constData()) : QGenericArgument();
        };
        return method.invoke(target, Qt::DirectConnection, arg(0), arg(1), arg(2));
    }
    return false;
}

}  // namespace pennrook::fuzz
