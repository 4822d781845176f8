#pragma once
#include <gtk/gtk.h>

#include "commands/file_dialog.hpp"

namespace tavo::platform {

// Shows the native chooser without blocking the main loop; `done` runs on
// the main thread. A test build can answer it from a file instead (see
// the .cpp), since a native dialog cannot be driven headless.
void run_file_dialog(GtkWindow* parent, const FileDialogRequest& request, FileDialogDone done);

}  // namespace tavo::platform
