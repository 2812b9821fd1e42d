#pragma once
// Errors in authored content name the file, the JSON path inside it and what was
// expected, so an author can go straight to the mistake. The reader that makes them
// lives in the core, where every loader can reach it.
#include "engine/core/JsonReader.h"
