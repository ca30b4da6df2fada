#include "model/importing/StatementExtraction.h"

#include "platform/TextRecognition.h"

namespace pennrook::model::importing {

PageRecognizer platformPageRecognizer()
{
    return [](const QImage& page) -> std::optional<QList<TextPiece>> {
        const auto lines = platform::recognizeLines(page);
        if (!lines) return std::nullopt;
        QList<TextPiece> pieces;
        pieces.reserve(qsizetype(lines->size()));
        // The engine gives whole printed lines; grouping still joins runs it split on one line.
        for (const platform::RecognizedLine& line : *lines)
            if (!line.text.trimmed().isEmpty()) pieces.append(TextPiece{line.text, QRectF(line.box)});
        return pieces;
    };
}

}  // namespace pennrook::model::importing
