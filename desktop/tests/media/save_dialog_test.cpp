// The save dialog as a worker sees it: the request it makes and the three
// answers it can get.
#include "media/save_dialog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/fake_app.hpp"

namespace tavo::media {
namespace {

TEST(SaveDialogTest, AsksForOneFileFilterAndAnswersThePath) {
  FakeApp app;
  // A single path in the list is what the fake hands to the callback as the user's choice.
  app.dialog_answer = {"/home/u/Pictures/cat.jpeg"};
  const auto chosen = selected_destination(app, "cat.jpg", {"jpg", "jpeg"});
  ASSERT_TRUE(chosen);
  // The answer has two layers: the outer result tells whether the dialog worked, the inner
  // optional whether a path was chosen.
  ASSERT_TRUE(chosen.value().has_value());
  EXPECT_EQ(*chosen.value(), "/home/u/Pictures/cat.jpeg");

  ASSERT_EQ(app.dialog_requests.size(), 1u);
  const FileDialogRequest& request = app.dialog_requests.front();
  EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(request.suggested_name, "cat.jpg");
  EXPECT_TRUE(request.title.empty());
  EXPECT_TRUE(request.default_path.empty());
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters.front().name, "File");
  EXPECT_EQ(request.filters.front().extensions, (std::vector<std::string>{"jpg", "jpeg"}));
}

TEST(SaveDialogTest, CancelIsNoPath) {
  FakeApp app;
  // No answer was set on the fake, so its list is empty. That counts as a success without a path,
  // and callers must check the optional before using it.
  const auto chosen = selected_destination(app, "Conversation.md", {"md", "txt"});
  ASSERT_TRUE(chosen);
  EXPECT_FALSE(chosen.value().has_value());
}

TEST(SaveDialogTest, ANetworkLocationIsRefusedNotTakenForACancel) {
  FakeApp app;
  // One empty path is not the same as an empty list: the user did choose something, but it has no
  // local path, so it becomes an error.
  app.dialog_answer = {std::filesystem::path()};
  const auto chosen = selected_destination(app, "a.md", {"md"});
  ASSERT_FALSE(chosen);
  EXPECT_EQ(chosen.error(), "Cannot save at this location");
}

// A platform that loses the callback without calling it.
struct DroppingApp : FakeApp {
  // The callback is taken by value and destroyed uncalled, so a caller that waited only for a call
  // would wait forever.
  void show_file_dialog(FileDialogRequest, FileDialogDone) override {}
};

TEST(SaveDialogTest, ADialogThatNeverAnswersIsUnavailableNotAHang) {
  DroppingApp app;
  const auto chosen = selected_destination(app, "a.md", {"md"});
  ASSERT_FALSE(chosen);
  EXPECT_EQ(chosen.error(), "Save dialog unavailable");
}

TEST(SaveDialogTest, AnAnswerFromTheMainThreadReachesTheWaitingWorker) {
  // Returns at once and answers about 50 ms later from another thread. The lambda copies the
  // callback, because the parameter is gone by then.
  struct LaterApp : FakeApp {
    std::thread main_thread;
    void show_file_dialog(FileDialogRequest, FileDialogDone done) override {
      main_thread = std::thread([done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done({"/tmp/later.md"});
      });
    }
  } app;
  const auto chosen = selected_destination(app, "a.md", {"md"});
  // Joined before the assertions, since a failed ASSERT leaves the test and destroying a thread
  // that is still joinable ends the whole process.
  app.main_thread.join();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen.value(), std::optional<std::filesystem::path>("/tmp/later.md"));
}

}  // namespace
}  // namespace tavo::media
