/*
 * Runs the updater against loopback HTTPS servers: a test publishes a manifest and an image into
 * the served directory, check() reads the manifest, download_update fetches and verifies the image
 * into a staging file, and install_update puts it in place of the target. The fixture's tests
 * share one server environment, so files published by one stay served for the next, while the
 * install directory is fresh for each test. The last three tests need no server and cover the
 * builder's settings, finding the running image and the cleanup of staging files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "support/scoped_env.hpp"
#include "update/updater.hpp"
#include "update_test_support.hpp"

namespace tavo::update {
namespace {

// The environment is static because building it runs minisign and openssl and starts two servers;
// GoogleTest makes a new fixture object per test, so only the install directory and its target are
// per test.
class UpdateOverHttps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { env_ = new test::UpdateServerEnvironment(); }
  // Members go in reverse order of declaration, so both servers stop before the temporary
  // directory they serve from is destroyed.
  static void TearDownTestSuite() { delete env_; }

  void SetUp() override { test::write_file(target_, "old image"); }

  // The running version is fixed at 1.2.1, so a manifest for 1.3.0 is an update and one for 1.2.1
  // is not. Endpoints must parse, since value() is taken unchecked; a list the builder refuses
  // comes back as the error.
  static Result<Updater> make_updater(const std::vector<std::string>& endpoints, bool trust_test_ca = true) {
    UpdaterBuilder builder(env_->key.pubkey(), "1.2.1");
    std::vector<ParsedUrl> parsed;
    for (const auto& e : endpoints) parsed.push_back(parse_url(e).value());
    if (auto set = builder.set_endpoints(parsed); !set) return std::move(set).take_error();
    builder.set_timeout(std::chrono::seconds(20));
    // Without this the client has no reason to accept the test CA, which is how a test gets a
    // rejection from the good server.
    if (trust_test_ca) builder.set_ca_file(env_->certificates.ca_file());
    return builder.build();
  }

  // Publishes `manifest` naming `url` and checks it.
  std::shared_ptr<PendingUpdate> check_manifest(const std::string& manifest, const std::string& url,
                                                const std::string& signature) {
    env_->publish_manifest(manifest, "1.3.0", url, signature);
    auto found = make_updater({env_->good.url("/" + manifest)}).value().check();
    // EXPECT and a null return stand in for ASSERT, whose bare return does not compile in a
    // function that returns a value. Callers must check for null before they go on.
    EXPECT_TRUE(found.ok()) << found.error();
    if (!found.ok() || !found.value()) return nullptr;
    // The download is staged beside install_target, so setting it here keeps both the staging file
    // and the swap inside this test's directory.
    found.value()->install_target = target_;
    return found.value();
  }

  // A set, because directory_iterator gives entries in no specified order.
  std::set<std::string> install_dir_entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(install_dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static test::UpdateServerEnvironment* env_;
  // Must stay declared before target_, whose initializer calls path() on it.
  test::TempDir install_dir_;
  std::filesystem::path target_ = install_dir_.path() / "Tavo.AppImage";
};

test::UpdateServerEnvironment* UpdateOverHttps::env_ = nullptr;

TEST_F(UpdateOverHttps, CheckFindsTheUpdateAndTheDownloadVerifiesAndInstalls) {
  const auto image = test::sample_image();
  const auto signature = env_->publish_artifact("Tavo-1.3.0.AppImage", image);
  // The extra fields are pasted between the version and the platforms, so they have to end with a
  // comma. The leading "v" of the version is dropped by the time it reaches update.version.
  env_->publish_manifest("found.json", "v1.3.0", env_->good.url("/Tavo-1.3.0.AppImage"), signature,
                         R"("notes":"Faster start","pub_date":"2024-05-01T09:04:07.25Z",)");

  auto found = make_updater({env_->good.url("/found.json")}).value().check();
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_NE(found.value(), nullptr);
  PendingUpdate& update = *found.value();
  EXPECT_EQ(update.version, "1.3.0");
  EXPECT_EQ(update.current_version, "1.2.1");
  EXPECT_EQ(update.body, "Faster start");
  // The date is rewritten, not passed through: a space replaces the T, the hour loses its leading
  // zero and Z becomes a full offset.
  EXPECT_EQ(update.date, "2024-05-01 9:04:07.25 +00:00:00");
  // Equal byte for byte only because publish_manifest writes no whitespace and the parsed manifest
  // keeps its keys in order.
  EXPECT_EQ(update.raw_json.dump(), test::read_file(env_->served / "found.json"));
  update.install_target = target_;

  uint64_t received = 0;
  int calls = 0;
  ASSERT_TRUE(download_update(update, [&](size_t chunk, std::optional<uint64_t> total) {
                ++calls;
                received += chunk;
                // An absent total compares unequal to a number, so this also fails when the size
                // is not reported.
                EXPECT_EQ(total, image.size());
              }).ok());
  EXPECT_EQ(received, image.size());
  // The image is 300000 bytes, so progress has to come in several chunks instead of once at the
  // end.
  EXPECT_GT(calls, 1);

  // The verified download waits, private, beside the image it replaces.
  auto downloaded = update.downloaded_path();
  ASSERT_TRUE(downloaded.has_value());
  EXPECT_EQ(downloaded->parent_path(), install_dir_.path());
  EXPECT_EQ(std::filesystem::status(*downloaded).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Downloading must not touch the target; only install_update replaces it.
  EXPECT_EQ(test::read_file(target_), "old image");

  ASSERT_TRUE(install_update(update).ok());
  EXPECT_EQ(test::read_file(target_), image);
  struct stat info {};
  ASSERT_EQ(stat(target_.c_str(), &info), 0);
  // The mask drops the file type and keeps the permission and set-id bits. The staging file was
  // 0600, so the install has to widen it to 0755 for the image to be executable.
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  EXPECT_EQ(install_dir_entries(), std::set<std::string>{"Tavo.AppImage"});
  EXPECT_FALSE(install_update(update).ok()) << "one download installs once";
}

TEST_F(UpdateOverHttps, RefusedDownloadsLeaveNothingBehind) {
  const auto image = test::sample_image();
  const auto signature = env_->publish_artifact("Tavo_1.3.0.AppImage", image);
  // Signs the good image but puts another name in the trusted comment. With the name matching the
  // URL, a row is refused for its bytes or its missing file and not for its name.
  const auto named = [&](const std::string& name) {
    return env_->key.sign(env_->served / "Tavo_1.3.0.AppImage", false, name);
  };
  auto tampered = image;
  // One flipped bit leaves the length at 300000, so only the signature check can notice it.
  tampered[1000] ^= 0x20;
  test::write_file(env_->served / "Tampered_1.3.0.AppImage", tampered);
  test::write_file(env_->served / "Other_1.3.0.AppImage", image);
  // The bytes equal the good image and the name is right, which leaves the key as the only thing
  // wrong.
  const auto other_signature = env_->other_key.sign(env_->served / "Other_1.3.0.AppImage");
  // An older release, validly signed, replayed under the newer manifest.
  const auto older_signature = env_->publish_artifact("Tavo_1.2.0.AppImage", test::sample_image(1000));

  struct Case {
    std::string url;
    std::string signature;
    // A part of the expected message, searched for with find(), since some messages go on with
    // text that varies.
    std::string error;
  };
  // The last two rows use the same older signature. With the 1.2.0 URL the names agree and the
  // version check refuses it; with the 1.3.0 URL the name in the trusted comment no longer
  // matches.
  const Case cases[] = {
      {env_->good.url("/Tampered_1.3.0.AppImage"), named("Tampered_1.3.0.AppImage"),
       "update signature does not verify: the signature does not match the file"},
      {env_->good.url("/Other_1.3.0.AppImage"), other_signature,
       "update signature does not verify: the signature was made with another key"},
      {env_->good.url("/truncated/Tavo_1.3.0.AppImage"), signature, "update download failed: could not fetch "},
      {env_->good.url("/redirect-http/Tavo_1.3.0.AppImage"), signature, "refused an address that is not HTTPS"},
      {env_->good.url("/Missing_1.3.0.AppImage"), named("Missing_1.3.0.AppImage"), "the server answered HTTP 404"},
      {env_->good.url("/Tavo_1.3.0.AppImage"), "bm90IGEgc2lnbmF0dXJl",
       "update download failed: invalid minisign signature: not a signature document"},
      {env_->good.url("/Tavo_1.2.0.AppImage"), older_signature,
       "update download failed: the file name Tavo_1.2.0.AppImage does not carry version 1.3.0"},
      {env_->good.url("/Tavo_1.3.0.AppImage"), older_signature,
       "update download failed: the signature does not name the file Tavo_1.3.0.AppImage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Every row overwrites the same manifest, and check() accepts each one: the signature is not
    // examined until the download.
    auto update = check_manifest("refused.json", c.url, c.signature);
    ASSERT_NE(update, nullptr);
    auto downloaded = download_update(*update, {});
    ASSERT_FALSE(downloaded.ok());
    EXPECT_NE(downloaded.error().find(c.error), std::string::npos) << downloaded.error();
    EXPECT_FALSE(update->downloaded_path().has_value());
    // A failed download leaves the update in the same state as one never downloaded, so
    // install_update refuses it without touching the target.
    EXPECT_EQ(install_update(*update).error(),
              "update install failed: the update has not been downloaded and verified");
    EXPECT_EQ(test::read_file(target_), "old image");
    EXPECT_EQ(install_dir_entries(), std::set<std::string>{"Tavo.AppImage"});
  }
}

TEST_F(UpdateOverHttps, AnUpdateDroppedBeforeInstallRemovesItsDownload) {
  const auto signature = env_->publish_artifact("Tavo_1.3.0.AppImage", test::sample_image(1000));
  // The redirecting URL still ends in the artifact's name, which is what the signature binding
  // looks at.
  auto update = check_manifest("dropped.json", env_->good.url("/redirect/Tavo_1.3.0.AppImage"), signature);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(download_update(*update, {}).ok()) << "a redirect to HTTPS is followed";
  // The target and the staged download.
  EXPECT_EQ(install_dir_entries().size(), 2u);
  // The Result inside check_manifest is already gone, so this drops the last reference the test
  // knows of, and destroying the update has to delete the staging file.
  update.reset();
  EXPECT_EQ(install_dir_entries(), std::set<std::string>{"Tavo.AppImage"});
  EXPECT_EQ(test::read_file(target_), "old image");
}

TEST_F(UpdateOverHttps, CheckRefusesUntrustedServersAndPlainHttpRedirects) {
  // The signature is a placeholder, because check() reads the manifest without downloading the
  // artifact.
  env_->publish_manifest("latest.json", "1.3.0", env_->good.url("/Tavo.AppImage"), "c2ln");
  struct Case {
    std::string endpoint;
    bool trust_test_ca;
    std::string error;
  };
  const Case cases[] = {
      {env_->bad.url("/latest.json"), true, "certificate was not accepted"},
      {env_->good.url("/latest.json", "localhost"), true, "certificate was not accepted"},
      {env_->good.url("/latest.json"), false, "certificate was not accepted"},
      {env_->good.url("/redirect-http/latest.json"), true, "refused an address that is not HTTPS"},
  };
  for (const auto& c : cases) {
    auto found = make_updater({c.endpoint}, c.trust_test_ca).value().check();
    ASSERT_FALSE(found.ok()) << c.endpoint;
    EXPECT_NE(found.error().find(c.error), std::string::npos) << found.error();
  }
  // The counterpart of the last row: a redirect that stays on HTTPS is followed.
  auto redirected = make_updater({env_->good.url("/redirect/latest.json")}).value().check();
  ASSERT_TRUE(redirected.ok()) << redirected.error();
  EXPECT_NE(redirected.value(), nullptr);
}

TEST_F(UpdateOverHttps, TheFirstEndpointThatAnswersAManifestDecides) {
  env_->publish_manifest("newer.json", "1.3.0", env_->good.url("/Tavo.AppImage"), "c2ln");
  env_->publish_manifest("same.json", "1.2.1", env_->good.url("/Tavo.AppImage"), "c2ln");
  test::write_file(env_->served / "broken.json", "{\"version\":");

  // A missing file and a cut-off manifest are both passed over, so the third endpoint decides.
  auto after_failures =
      make_updater({env_->good.url("/none.json"), env_->good.url("/broken.json"), env_->good.url("/newer.json")})
          .value()
          .check();
  ASSERT_TRUE(after_failures.ok()) << after_failures.error();
  ASSERT_NE(after_failures.value(), nullptr);
  EXPECT_EQ(after_failures.value()->version, "1.3.0");

  // A valid manifest ends the search even when it offers nothing new: 1.3.0 at the second endpoint
  // is not considered. The result is ok with a null pointer, which means up to date and not
  // failed.
  auto current = make_updater({env_->good.url("/same.json"), env_->good.url("/newer.json")}).value().check();
  ASSERT_TRUE(current.ok()) << current.error();
  EXPECT_EQ(current.value(), nullptr);

  auto all_failed = make_updater({env_->good.url("/none.json"), env_->good.url("/broken.json")}).value().check();
  ASSERT_FALSE(all_failed.ok());
  // When no endpoint answers, the error carries the reason of each one.
  EXPECT_NE(all_failed.error().find("HTTP 404"), std::string::npos) << all_failed.error();
  EXPECT_NE(all_failed.error().find("update manifest is not valid JSON"), std::string::npos) << all_failed.error();
}

TEST(UpdateUpdaterBuilder, RefusesPlainEndpointsAndUnreadableSettings) {
  // A well-formed key document with filler content: "Ed" and 40 bytes make the 42 bytes of a
  // minisign public key.
  const std::string pubkey = test::base64("untrusted comment: k\n" + test::base64("Ed" + std::string(40, 'k')) + "\n");
  UpdaterBuilder builder(pubkey, "1.2.1");
  EXPECT_FALSE(builder.build().ok()) << "no endpoints";
  EXPECT_FALSE(builder.set_endpoints({}).ok());
  // One plain HTTP address refuses the whole list, even beside a valid one.
  EXPECT_FALSE(
      builder.set_endpoints({parse_url("https://a.test/x").value(), parse_url("http://a.test/y").value()}).ok());
  ASSERT_TRUE(builder.set_endpoints({parse_url("https://a.test/x").value()}).ok());
  EXPECT_TRUE(builder.build().ok());

  // Each of these builders has valid endpoints and one bad setting, so build() can only fail for
  // that setting. The version "1.2" lacks its third number.
  UpdaterBuilder bad_key("", "1.2.1");
  ASSERT_TRUE(bad_key.set_endpoints({parse_url("https://a.test/x").value()}).ok());
  EXPECT_FALSE(bad_key.build().ok());
  UpdaterBuilder bad_version(pubkey, "1.2");
  ASSERT_TRUE(bad_version.set_endpoints({parse_url("https://a.test/x").value()}).ok());
  EXPECT_FALSE(bad_version.build().ok());
}

TEST(UpdateImageInstall, TheRunningImageIsTheAppImageWhenSet) {
  test::TempDir dir;
  test::write_file(dir.path() / "Tavo.AppImage", "image");
  std::filesystem::create_symlink(dir.path() / "Tavo.AppImage", dir.path() / "link");
  test::ScopedEnv env("APPIMAGE", (dir.path() / "link").string());
  auto image = running_application_image();
  env.set("APPIMAGE", std::nullopt);
  auto executable = running_application_image();
  ASSERT_TRUE(image.ok()) << image.error();
  // APPIMAGE pointed at the symlink, yet the answer is the real file behind it.
  EXPECT_EQ(*image, std::filesystem::canonical(dir.path() / "Tavo.AppImage"));
  ASSERT_TRUE(executable.ok()) << executable.error();
  // Without APPIMAGE the running executable is the answer, so this line depends on the test
  // binary's name.
  EXPECT_EQ(executable->filename(), "tavo_desktop_tests");
}

}  // namespace
}  // namespace tavo::update

namespace tavo::update {
namespace {

TEST(UpdateStagedImages, AnExitRemovesWhatWasNeverInstalledAndNothingElse) {
  test::TempDir dir;
  const auto target = dir.path() / "Tavo.AppImage";
  test::write_file(target, "old image");
  auto created = StagedImage::create_beside(target);
  ASSERT_TRUE(created.ok()) << created.error();
  // Both StagedImage objects stay alive past remove_staged_images(), so a file that disappears was
  // removed by that call and not by a destructor.
  StagedImage abandoned = std::move(created).value();
  ASSERT_TRUE(abandoned.append("new image").ok());
  auto swapped = StagedImage::create_beside(target);
  ASSERT_TRUE(swapped.ok()) << swapped.error();
  // Something else now stands where the second staging file was.
  const auto swapped_path = swapped->path();
  // The path is the same afterwards but the file is a new one, so the cleanup cannot go by path
  // alone.
  std::filesystem::remove(swapped_path);
  test::write_file(swapped_path, "not ours");

  remove_staged_images();
  EXPECT_FALSE(std::filesystem::exists(abandoned.path()));
  EXPECT_EQ(test::read_file(swapped_path), "not ours");
  EXPECT_EQ(test::read_file(target), "old image");
}

}  // namespace
}  // namespace tavo::update
