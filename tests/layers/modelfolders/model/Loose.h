// A fixture of the layer check: a file at the model's top, outside every folder.
#include "model/document/AppData.h"
