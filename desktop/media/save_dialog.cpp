#include "media/save_dialog.hpp"

#include <future>
#include <memory>
#include <mutex>

namespace tavo::media {
namespace {

using Answer = std::optional<std::vector<std::filesystem::path>>;

// Delivers the dialog's answer once. Should the platform drop its callback
// without calling it, the destructor answers "no answer" instead, so the
// waiting command never hangs.
class DialogAnswer {
 public:
  ~DialogAnswer() { deliver(std::nullopt); }
  std::future<Answer> future() { return promise_.get_future(); }
  void deliver(Answer answer) {
    std::call_once(once_, [&] { promise_.set_value(std::move(answer)); });
  }

 private:
  std::promise<Answer> promise_;
  std::once_flag once_;
};

}  // namespace

Result<std::optional<std::filesystem::path>> selected_destination(AppPort& app, const std::string& suggested_name,
                                                                  const std::vector<std::string>& extensions) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Save;
  request.suggested_name = suggested_name;
  request.filters = {FileDialogFilter{"File", extensions}};

  auto answer = std::make_shared<DialogAnswer>();
  std::future<Answer> chosen = answer->future();
  try {
    app.show_file_dialog(std::move(request),
                         [answer](std::vector<std::filesystem::path> paths) { answer->deliver(std::move(paths)); });
  } catch (...) {
    return fail("Save dialog unavailable");
  }
  answer.reset();
  const Answer paths = chosen.get();
  if (!paths) return fail("Save dialog unavailable");
  if (paths->empty()) return std::optional<std::filesystem::path>{};
  // A network location chosen in the dialog has no local path.
  if (paths->front().empty()) return fail("Cannot save at this location");
  return std::optional<std::filesystem::path>(paths->front());
}

}  // namespace tavo::media
