#pragma once

#include "Bitmap.h"

#include <functional>

// Runs `load` on a thread of its own and waits for it in an event loop of the
// user-interface thread, so that the windows go on painting and taking input
// while a picture decodes; the pointer shows the busy cursor meanwhile.
// Returns what `load` returned, or throws on the user-interface thread what it
// threw (a failed allocation, or a thread that cannot be made, as "Out of
// memory"). Should the application quit meanwhile, waits for the load to end.
Bitmap LoadOffTheGuiThread(const std::function<Bitmap()> &load);
