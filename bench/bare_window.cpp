// The baseline of the start-up benchmark: the least a WebKitGTK program does
// to show our front end. It serves the built files from a custom scheme and
// exits at the first message the page sends it.
//
//   tavo-bare-window <dist-dir>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* scheme = "tavo-app";
constexpr const char* page = "tavo-app://localhost/index.html";

// The application answers the page's early calls with errors in this build,
// so the stub does too: the page then takes the same path to renderer_ready,
// and that call is the first one to reach native code here.
constexpr const char* bridge_stub = R"JS((() => {
  const invoke = (cmd) => {
    if (cmd !== "renderer_ready") return Promise.reject(`Command ${cmd} is not available yet in this build`);
    window.webkit.messageHandlers.bare.postMessage(cmd);
    return new Promise(() => {});
  };
  window.__TAVO_DESKTOP__ = Object.freeze({ invoke });
})();)JS";

std::string dist_dir;

const char* mime_type_for(std::string_view path) {
  struct Entry {
    std::string_view extension;
    const char* type;
  };
  static constexpr Entry types[] = {
      {".html", "text/html"},        {".js", "text/javascript"}, {".css", "text/css"},     {".svg", "image/svg+xml"},
      {".json", "application/json"}, {".png", "image/png"},      {".woff2", "font/woff2"},
  };
  for (const auto& entry : types) {
    if (path.ends_with(entry.extension)) return entry.type;
  }
  return "application/octet-stream";
}

void fail_request(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve_file(WebKitURISchemeRequest* request, gpointer) {
  const std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.empty() || path[0] != '/' || path.find("..") != std::string::npos) {
    fail_request(request, "not found");
    return;
  }
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents((dist_dir + path).c_str(), &contents, &length, nullptr)) {
    fail_request(request, "not found");
    return;
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(contents, static_cast<gssize>(length), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(length), mime_type_for(path));
  g_object_unref(stream);
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) { gtk_main_quit(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dist-dir>\n", argv[0]);
    return 2;
  }
  dist_dir = argv[1];
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "GTK could not open a display\n");
    return 1;
  }

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, scheme, serve_file, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  WebKitUserScript* stub = webkit_user_script_new(bridge_stub, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, stub);
  webkit_user_script_unref(stub);
  g_signal_connect(ucm, "script-message-received::bare", G_CALLBACK(on_script_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(ucm, "bare");

  // The application's main window has this size; painting depends on it.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Tavo");
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", ucm, nullptr));
  g_object_unref(ucm);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), page);
  gtk_widget_show_all(window);

  gtk_main();
  return 0;
}
