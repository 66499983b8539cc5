#pragma once

// The GL ES headers for the back-end's sources only; no public header includes this. Everything is
// written to ES 3.0 even where Mesa hands out 3.2, so the same code runs on phones.
#include <GLES3/gl3.h>
