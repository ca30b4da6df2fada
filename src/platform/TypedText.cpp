#include "platform/TypedText.h"

namespace pennrook::platform {

QStringView trimmedSpacesAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

QString trimmedSpacesAndTabs(const QString& text)
{
    const QStringView kept = trimmedSpacesAndTabs(QStringView(text));
    // Text with nothing to take off stays shared rather than copied.
    return kept.size() == text.size() ? text : kept.toString();
}

}  // namespace pennrook::platform
