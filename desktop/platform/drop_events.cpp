/*
 * Turns GTK drag signals on a webview into DropEvents for a single handler. The first motion of a
 * file drag requests the URI list, and its arrival in on_data is reported as Enter; further motion
 * is reported as Over. A drop stores its position and requests the list again, and on_data then
 * reports Drop. The callbacks share one DropState attached to the widget, so watch_file_drops has
 * to attach it before they are connected.
 */
#include "platform/drop_events.hpp"

#include <gtk/gtk.h>

namespace tavo::platform {
namespace {

constexpr const char* uri_list = "text/uri-list";

bool offers_files(GdkDragContext* context) {
  for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next) {
    g_autofree gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(t->data));
    const bool files = g_strcmp0(name, uri_list) == 0;
    if (files) return true;
  }
  return false;
}

// The handler is borrowed, not owned. dropping tells on_data whether the arriving list belongs to
// a drop or to the first motion, and scale turns GTK's logical coordinates into physical pixels:
// at scale 2, x = 150 is reported as 300.
struct DropState {
  DropHandler* handler;
  bool inside = false;
  bool dropping = false;
  int scale = 1;
};

DropState* state_of(GtkWidget* widget) {
  return static_cast<DropState*>(g_object_get_data(G_OBJECT(widget), "tavo-drop-state"));
}

// Motion and drop answer before WebKit's own handlers, which would otherwise
// load the dropped file as a page.
gboolean on_motion(GtkWidget* widget, GdkDragContext* context, int x, int y, guint time, gpointer) {
  if (!offers_files(context)) return FALSE;
  DropState* s = state_of(widget);
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  if (!s->inside) {
    // Set at the request rather than when the data arrives, so the next motion does not request
    // the list again.
    s->inside = true;
    // Paths arrive with the data; ask for it now so "enter" can carry them.
    gtk_drag_get_data(widget, context, gdk_atom_intern_static_string(uri_list), time);
  } else {
    (*s->handler)({DropEvent::Kind::Over, {}, x * s->scale, y * s->scale});
  }
  return TRUE;
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, int x, int y, guint time, gpointer) {
  if (!offers_files(context)) return FALSE;
  DropState* s = state_of(widget);
  s->dropping = true;
  // The list arrives in a later callback, so the position waits on the widget; each int is packed
  // into the pointer value itself and needs no freeing.
  g_object_set_data(G_OBJECT(widget), "tavo-drop-x", GINT_TO_POINTER(x));
  g_object_set_data(G_OBJECT(widget), "tavo-drop-y", GINT_TO_POINTER(y));
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string(uri_list), time);
  return TRUE;
}

void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  DropState* s = state_of(widget);
  if (!s->inside || !offers_files(context)) return;
  // GTK sends leave before drop too; only a real departure is reported.
  if (!s->dropping) (*s->handler)({DropEvent::Kind::Leave, {}, 0, 0});
  s->inside = false;
}

void on_data(GtkWidget* widget, GdkDragContext* context, int x, int y, GtkSelectionData* data, guint, guint time,
             gpointer) {
  DropState* s = state_of(widget);
  if (gtk_selection_data_get_target(data) != gdk_atom_intern_static_string(uri_list)) return;
  // This signal returns nothing that could mark it as handled, so the emission is stopped
  // explicitly to keep WebKit's handler from seeing the list.
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  std::vector<std::string> uris;
  if (g_auto(GStrv) list = gtk_selection_data_get_uris(data)) {
    for (gchar** u = list; *u; ++u) uris.emplace_back(*u);
  }
  auto paths = paths_from_uri_list(uris);
  if (s->dropping) {
    s->dropping = false;
    s->inside = false;
    // Reports success but does not ask the source to delete its data, matching the copy action
    // given in on_motion.
    gtk_drag_finish(context, TRUE, FALSE, time);
    const int dx = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "tavo-drop-x"));
    const int dy = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "tavo-drop-y"));
    (*s->handler)({DropEvent::Kind::Drop, std::move(paths), dx * s->scale, dy * s->scale});
  } else {
    (*s->handler)({DropEvent::Kind::Enter, std::move(paths), x * s->scale, y * s->scale});
  }
}

}  // namespace

std::vector<std::filesystem::path> paths_from_uri_list(const std::vector<std::string>& uris) {
  std::vector<std::filesystem::path> paths;
  for (const auto& uri : uris) {
    if (g_autofree gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr)) {
      if (g_path_is_absolute(path)) paths.emplace_back(path);
    }
  }
  return paths;
}

const char* drop_event_name(DropEvent::Kind kind) {
  switch (kind) {
    case DropEvent::Kind::Enter:
      return "tavo://drag-enter";
    case DropEvent::Kind::Over:
      return "tavo://drag-over";
    case DropEvent::Kind::Drop:
      return "tavo://drag-drop";
    case DropEvent::Kind::Leave:
      return "tavo://drag-leave";
  }
  return "";
}

void watch_file_drops(WebKitWebView* webview, DropHandler* handler) {
  GtkWidget* widget = GTK_WIDGET(webview);
  auto* state = new DropState{handler};
  state->scale = std::max(1, gtk_widget_get_scale_factor(widget));
  // The widget owns the state from here on and deletes it through the callback below.
  g_object_set_data_full(G_OBJECT(widget), "tavo-drop-state", state,
                         [](gpointer p) { delete static_cast<DropState*>(p); });
  g_signal_connect(widget, "drag-motion", G_CALLBACK(on_motion), handler);
  g_signal_connect(widget, "drag-drop", G_CALLBACK(on_drop), handler);
  g_signal_connect(widget, "drag-leave", G_CALLBACK(on_leave), handler);
  g_signal_connect(widget, "drag-data-received", G_CALLBACK(on_data), handler);
}

}  // namespace tavo::platform
