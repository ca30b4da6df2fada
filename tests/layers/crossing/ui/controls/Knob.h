#pragma once
// A fixture of the layer check: the widget kit including the page kit above it.
#include "ui/page/Frame.h"
