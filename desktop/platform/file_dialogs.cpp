/*
 * Opens a native file chooser from a request and hands the chosen paths to a callback once the
 * user answers. run_file_dialog configures the chooser, shows it and returns at once; on_response
 * later collects the paths, calls done and releases everything. An empty list means nothing was
 * chosen. In a test build a JSON file can supply the answer, and no chooser is then created.
 */
#include "platform/file_dialogs.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tavo::platform {
namespace {

// Keeps the chooser and callback alive between showing the dialog and its response. The chooser
// reference is owned here, since GTK does not hold a native chooser for its creator.
struct PendingDialog {
  GtkFileChooserNative* chooser;
  FileDialogDone done;
};

// A file without a local path (a network location) stays in the answer as
// an empty path, so it is refused rather than taken for a cancel.
std::filesystem::path local_path_of(GFile* file) {
  g_autofree char* path = g_file_get_path(file);
  if (!path) return {};
  std::filesystem::path local(path);
  return local;
}

std::vector<std::filesystem::path> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::filesystem::path> paths;
  GSList* files = gtk_file_chooser_get_files(chooser);
  for (GSList* it = files; it; it = it->next) paths.push_back(local_path_of(G_FILE(it->data)));
  // The caller owns both the list and a reference to each file, so both are released.
  g_slist_free_full(files, g_object_unref);
  return paths;
}

void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  // Takes ownership back from the signal's user data, so the job is freed on return. This relies
  // on a single response per dialog.
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  std::vector<std::filesystem::path> paths;
  if (response == GTK_RESPONSE_ACCEPT) paths = chosen_paths(GTK_FILE_CHOOSER(dialog));
  // Called for a cancel too, with no paths. One network file gives a list holding one empty path
  // instead, which keeps the two cases apart.
  pending->done(std::move(paths));
  g_object_unref(pending->chooser);
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileDialogFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    // Extensions come without a dot: "png" becomes the pattern "*.png".
    for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

#ifdef TAVO_TEST_BUILD
// Test seam: TAVO_TEST_DIALOG_ANSWER_FILE names a JSON file read at each
// dialog (null cancels, a string or a list of strings is the choice, a path
// or a URI such as sftp://host/file for a network location); each
// request is appended as a JSON line to the same path with ".requests".
bool answer_from_test_file(const FileDialogRequest& request, const FileDialogDone& done) {
  const char* file = std::getenv("TAVO_TEST_DIALOG_ANSWER_FILE");
  // Without the variable the caller goes on to the real dialog, even in a test build.
  if (!file) return false;
  nlohmann::json filters = nlohmann::json::array();
  for (const auto& f : request.filters) filters.push_back({{"name", f.name}, {"extensions", f.extensions}});
  nlohmann::json logged = {{"kind", request.kind == FileDialogRequest::Kind::Save ? "save" : "open"},
                           {"directory", request.directory},
                           {"multiple", request.multiple},
                           {"title", request.title},
                           {"defaultPath", request.default_path},
                           {"suggestedName", request.suggested_name},
                           {"filters", filters}};
  std::ofstream(std::string(file) + ".requests", std::ios::app) << logged.dump() << "\n";
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  // Parsing does not throw: a missing or malformed file yields a discarded value, which add
  // ignores, so it ends as a cancel just like null.
  auto answer = nlohmann::json::parse(text.str(), nullptr, false);
  std::vector<std::filesystem::path> paths;
  const auto add = [&paths](const nlohmann::json& item) {
    if (!item.is_string()) return;
    g_autoptr(GFile) file = g_file_new_for_commandline_arg(item.get_ref<const std::string&>().c_str());
    paths.push_back(local_path_of(file));
  };
  if (answer.is_array()) {
    for (const auto& p : answer) add(p);
  } else {
    add(answer);
  }
  // Answers from a later turn of the loop, as a real dialog would, so the caller never sees done
  // run inside its own call.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* job = static_cast<std::pair<FileDialogDone, std::vector<std::filesystem::path>>*>(data);
        job->first(std::move(job->second));
        delete job;
        return G_SOURCE_REMOVE;
      },
      new std::pair<FileDialogDone, std::vector<std::filesystem::path>>(done, std::move(paths)));
  return true;
}
#endif

}  // namespace

void run_file_dialog(GtkWindow* parent, const FileDialogRequest& request, FileDialogDone done) {
#ifdef TAVO_TEST_BUILD
  if (answer_from_test_file(request, done)) return;
#endif
  const bool save = request.kind == FileDialogRequest::Kind::Save;
  // Save takes precedence over directory, which matters only when opening.
  GtkFileChooserAction action =
      save ? GTK_FILE_CHOOSER_ACTION_SAVE
           : (request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(),
                                                              parent, action, nullptr, nullptr);
  GtkFileChooser* as_chooser = GTK_FILE_CHOOSER(chooser);
  // GTK does not support multiple selection in save mode, so the flag is dropped there.
  gtk_file_chooser_set_select_multiple(as_chooser, !save && request.multiple);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(as_chooser, TRUE);
  if (!request.default_path.empty()) {
    std::filesystem::path start(request.default_path);
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path count as "not a directory"
    // instead of throwing. When saving, /home/u/report.txt then gives the folder /home/u and the
    // name report.txt; when opening, such a path is ignored.
    if (std::filesystem::is_directory(start, ec)) {
      gtk_file_chooser_set_current_folder(as_chooser, start.c_str());
    } else if (save) {
      gtk_file_chooser_set_current_folder(as_chooser, start.parent_path().c_str());
      gtk_file_chooser_set_current_name(as_chooser, start.filename().c_str());
    }
  }
  // Set after default_path, so a suggested name replaces the file name taken from that path.
  if (save && !request.suggested_name.empty())
    gtk_file_chooser_set_current_name(as_chooser, request.suggested_name.c_str());
  add_filters(as_chooser, request.filters);
  auto* pending = new PendingDialog{chooser, std::move(done)};
  g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace tavo::platform
