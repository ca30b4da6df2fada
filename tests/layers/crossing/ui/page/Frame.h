#pragma once
// A fixture of the layer check: the kit including an area's header.
#include "features/cards/CardsPage.h"
