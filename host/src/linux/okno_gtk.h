// The GTK window behind a window of this backend, for the backend's dialogs.
#pragma once

#include "platforma.h"

#include <gtk/gtk.h>

namespace tykacz::host::linux_ {

// Null for a window of another kind.
GtkWindow* oknoGtk(Okno& okno);

}  // namespace tykacz::host::linux_
