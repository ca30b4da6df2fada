#pragma once

// The benchmarks' documents come from the generator shared with the gallery.
#include "sample/SampleDocument.h"

namespace pennrook::bench {
using sample::DocumentShape;
using sample::generateDocument;
}  // namespace pennrook::bench
