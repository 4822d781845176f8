// Crash submission against a loopback HTTPS intake with a test CA.
#include <gtest/gtest.h>

#include "crash/crash_draft.hpp"
#include "crash/pending_report.hpp"
#include "crash/submit_command.hpp"
#include "crash_test_support.hpp"
#include "support/read_files.hpp"
#include "update/update_test_support.hpp"

namespace tavo::crash {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Each test gets its own home, intake options and pending draft, while one HTTPS server is shared
// by the whole suite because certificates and a server process are costly to set up. Tests steer
// the server through the scenario file and read back what it saw from the requests file, both in
// the shared directory.
class CrashIntake : public ::testing::Test {
 protected:
  // Held by pointer so that the server ends in TearDownTestSuite and not during static
  // destruction.
  static void SetUpTestSuite() { shared_ = new Shared; }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  void SetUp() override {
    // The server outlives a single test, so leftovers from the previous one must go first.
    // Otherwise the check for exactly one request, or the one for no request, would count older
    // traffic.
    fs::remove(shared_->dir.path() / "requests");
    fs::remove(shared_->dir.path() / "scenario");
    intake.origin = shared_->server.url("");
    intake.ca_file = shared_->certificates.ca_file();
    // Short, for the scenarios in which the server holds back its answer.
    intake.time_limit = std::chrono::milliseconds(1500);
    draft = renderer_failure_draft("TypeError", {"Composer"}, 1767225600123);
    // The pending file and the member draft describe the same failure, which is what lets a
    // successful submission match and remove the file.
    ASSERT_TRUE(write_private_crash_json(home.pending(), draft).ok());
  }

  void scenario(const std::string& json) { test::write_file(shared_->dir.path() / "scenario", json); }
  std::vector<Json> requests() const {
    std::vector<Json> out;
    for (const auto& line : test::read_json_lines(shared_->dir.path() / "requests")) out.push_back(Json(line));
    return out;
  }

  // The submission the front end builds from the pending draft.
  Json report() const {
    // Built from the member draft and not from the file, so it still describes the first failure
    // after a test has replaced the pending report on disk.
    return Json{{"reportVersion", 1},
                {"consentVersion", 1},
                {"appVersion", "1.2.1"},
                {"engineVersion", "1.2.0"},
                {"platform", "linux"},
                {"arch", "x86_64"},
                {"kind", draft.kind},
                {"occurredAt", iso_utc_text(draft.occurred_at_ms)},
                {"fingerprint", draft.fingerprint},
                {"summary", draft.summary},
                {"userDescription", "it froze"},
                {"context", draft.context}};
  }

  // Folds both outcomes into one string, so a test compares the receipt JSON or the prefixed error
  // with a single expectation.
  std::string submit(const Json& sent) {
    auto outcome = submit_crash_report_to(intake, CommandContext{&home.app}, Json{{"report", sent}});
    return outcome ? outcome->dump() : "rejected: " + outcome.error();
  }

  // Members are built in this order and destroyed in reverse: the certificates are written into
  // dir, and the server needs both, so it must come last.
  struct Shared {
    test::TempDir dir;
    test::TestCertificates certificates{dir.path()};
    test::HttpsTestServer server{dir.path(), certificates.good_certificate(), certificates.good_key(),
                                 fs::path(__FILE__).parent_path() / "crash_intake_server.py"};
  };
  static inline Shared* shared_ = nullptr;

  test::CrashHome home;
  IntakeOptions intake;
  DesktopCrashDraft draft;
};

TEST_F(CrashIntake, PostsTheCompactReportAndRemovesThePendingOne) {
  EXPECT_EQ(submit(report()), R"({"reportId":"r-1","status":"received","occurrenceCount":3})");
  const auto sent = requests();
  // Fatal, because the lines below index the first request.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["method"], "POST");
  EXPECT_EQ(sent[0]["path"], "/v1/desktop/crash-reports");
  EXPECT_EQ(sent[0]["headers"]["User-Agent"], "Tavo-Desktop/1.2.1");
  EXPECT_EQ(sent[0]["headers"]["Content-Type"], "application/json");
  // Compared as text, so key order and the absence of whitespace count too. The ordered JSON type
  // keeps the keys as report() lists them.
  EXPECT_EQ(sent[0]["body"], report().dump());
  EXPECT_FALSE(fs::exists(home.pending()));
}

TEST_F(CrashIntake, FailuresKeepThePendingReport) {
  const auto before = test::read_text(home.pending());
  struct Case {
    std::string scenario, answer;
  };
  // A status of 204 is a success but brings no receipt, so it fails later than 500 or 503 and with
  // another message. The receipt in capitals shows that the status word is matched by case.
  const std::vector<Case> cases = {
      {R"({"status":503,"body":"busy"})", "rejected: crash report intake returned HTTP 503"},
      {R"({"status":500})", "rejected: crash report intake returned HTTP 500"},
      {R"({"status":204,"body":""})", "rejected: crash report intake returned an invalid receipt"},
      {R"({"body":"{\"reportId\":\"r\",\"status\":\"RECEIVED\",\"occurrenceCount\":1}"})",
       "rejected: crash report intake returned an invalid receipt"},
      {R"({"redirect":"http"})", "rejected: could not reach Tavo crash report intake"},
      {R"({"silent":true})", "rejected: could not reach Tavo crash report intake"},
      {R"({"stall_body":true})", "rejected: crash report intake returned an invalid receipt"},
  };
  // One pending report serves all the cases, which works only while every failure leaves it byte
  // for byte as it was.
  for (const auto& c : cases) {
    scenario(c.scenario);
    EXPECT_EQ(submit(report()), c.answer) << c.scenario;
    EXPECT_EQ(test::read_text(home.pending()), before) << c.scenario;
  }
  // A redirect to HTTPS is followed; 307 keeps the POST and its body.
  scenario(R"({"redirect":"https"})");
  EXPECT_EQ(submit(report()), R"({"reportId":"r-1","status":"received","occurrenceCount":3})");
  // Requests pile up within a test, so the last one is the redirected POST.
  EXPECT_EQ(requests().back()["path"], "/moved");
  EXPECT_EQ(requests().back()["body"], report().dump());
}

TEST_F(CrashIntake, RefusesBadReportsAndPlainHttpBeforeSending) {
  Json bad = report();
  // The length of 64 is right and only the letter case is wrong, so the refusal comes from the
  // digits.
  bad["fingerprint"] = std::string(64, 'A');
  EXPECT_EQ(submit(bad), "rejected: crash report contains unsupported or oversized fields");
  // A valid report is used here, so the refusal can only come from the plain HTTP origin. The
  // message speaks of preparing the connection, not of failing to reach the intake.
  intake.origin = "http://127.0.0.1:9";
  EXPECT_EQ(submit(report()), "rejected: could not prepare the crash report connection");
  EXPECT_TRUE(requests().empty());
}

TEST_F(CrashIntake, AReportRecordedMeanwhileSurvivesTheSubmission) {
  // A newer renderer failure replaced the report the user is sending.
  ASSERT_TRUE(write_private_crash_json(home.pending(), renderer_failure_draft("RangeError", {}, 1767225609999)).ok());
  // Read after the replacement: this is the text that must survive, although the submission itself
  // succeeds.
  const auto newer = test::read_text(home.pending());
  EXPECT_EQ(submit(report()), R"({"reportId":"r-1","status":"received","occurrenceCount":3})");
  EXPECT_EQ(test::read_text(home.pending()), newer);
}

TEST_F(CrashIntake, AReceivedReportIsAnsweredEvenWhenItCannotBeRemoved) {
  // A directory under the same name takes the place of the file. The intake already has the report
  // by then, so the user gets the receipt and not an error about local cleanup.
  fs::remove(home.pending());
  fs::create_directory(home.pending());  // a removal that fails
  EXPECT_EQ(submit(report()), R"({"reportId":"r-1","status":"received","occurrenceCount":3})");
}

}  // namespace
}  // namespace tavo::crash
