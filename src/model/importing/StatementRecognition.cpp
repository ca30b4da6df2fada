#include "model/importing/StatementExtraction.h"

namespace pennrook::model::StatementParser {

// Until the platform reads text from pictures, a page without a text layer cannot be read: the
// reading says so (textRecognitionFailed) instead of finding nothing.
PageRecognizer platformPageRecognizer() { return {}; }

}  // namespace pennrook::model::StatementParser
