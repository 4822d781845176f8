#pragma once
// What the updater tests make at run time: minisign key pairs and
// signatures from the real minisign tool, a test CA with a good and a
// self-signed server certificate from openssl, and a loopback HTTPS server.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_run.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace tavo::test {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

inline std::string from_base64(const std::string& text) {
  std::string out(text.size(), '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw std::runtime_error("not Base64");
  }
  out.resize(length);
  return out;
}

// Runs a tool to its end; throws with its output when it fails.
inline void run_tool(const std::vector<std::string>& argv) {
  auto result = run_child(argv[0], argv, {}, {}, 60000);
  if (result.status != 0) {
    std::string line;
    for (const auto& a : argv) line += a + " ";
    throw std::runtime_error(line + "failed: " + result.out + result.err);
  }
}

// A minisign key pair made by the minisign tool.
class MinisignKey {
 public:
  MinisignKey(const std::filesystem::path& dir, const std::string& name)
      : public_file_(dir / (name + ".pub")), secret_file_(dir / (name + ".key")) {
    run_tool({"/usr/bin/minisign", "-G", "-W", "-p", public_file_.string(), "-s", secret_file_.string()});
  }

  // The setting's form: Base64 of the public key document.
  std::string pubkey() const { return base64(read_file(public_file_)); }

  // The manifest's form: Base64 of the signature document. The trusted
  // comment names the file as the release script does, or `named` instead.
  std::string sign(const std::filesystem::path& file, bool legacy = false,
                   const std::optional<std::string>& named = std::nullopt) const {
    const auto signature_file = file.string() + ".minisig";
    const std::string comment = "timestamp:1700000000\tfile:" + named.value_or(file.filename().string());
    std::vector<std::string> argv = {
        "/usr/bin/minisign", "-S", "-s",   secret_file_.string(), "-m", file.string(), "-x",
        signature_file,      "-t", comment};
    if (legacy) argv.push_back("-l");
    run_tool(argv);
    auto document = read_file(signature_file);
    std::filesystem::remove(signature_file);
    return base64(document);
  }

 private:
  std::filesystem::path public_file_;
  std::filesystem::path secret_file_;
};

// A test CA, a server certificate it signed for 127.0.0.1, and a
// self-signed certificate for the same address.
struct TestCertificates {
  explicit TestCertificates(const std::filesystem::path& dir) : dir(dir) {
    const std::string openssl = "/usr/bin/openssl";
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto with = [&](std::vector<std::string> head, const std::vector<std::string>& tail) {
      head.insert(head.end(), ec.begin(), ec.end());
      head.insert(head.end(), tail.begin(), tail.end());
      return head;
    };
    run_tool(with({openssl, "req", "-x509", "-new"},
                  {"-keyout", path("ca.key"), "-out", ca_file().string(), "-days", "2", "-subj", "/CN=Tavo Test CA",
                   "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"}));
    run_tool(with({openssl, "req", "-new"},
                  {"-keyout", good_key().string(), "-out", path("good.csr"), "-subj", "/CN=127.0.0.1"}));
    write_file(dir / "good.ext",
               "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    run_tool({openssl, "x509", "-req", "-in", path("good.csr"), "-CA", ca_file().string(), "-CAkey", path("ca.key"),
              "-CAcreateserial", "-out", good_certificate().string(), "-days", "2", "-extfile", path("good.ext")});
    run_tool(with({openssl, "req", "-x509", "-new"},
                  {"-keyout", bad_key().string(), "-out", bad_certificate().string(), "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));
  }

  std::filesystem::path ca_file() const { return dir / "ca.crt"; }
  std::filesystem::path good_certificate() const { return dir / "good.crt"; }
  std::filesystem::path good_key() const { return dir / "good.key"; }
  std::filesystem::path bad_certificate() const { return dir / "bad.crt"; }
  std::filesystem::path bad_key() const { return dir / "bad.key"; }

  std::filesystem::path dir;

 private:
  std::string path(const char* name) const { return (dir / name).string(); }
};

// https_test_server.py serving `root` on a loopback port until destroyed.
class HttpsTestServer {
 public:
  // `script` is another server with the same command line, when given.
  HttpsTestServer(const std::filesystem::path& root, const std::filesystem::path& certificate,
                  const std::filesystem::path& key, std::filesystem::path script = {}) {
    if (script.empty()) script = std::filesystem::path(__FILE__).parent_path() / "https_test_server.py";
    std::vector<std::string> argv = {"/usr/bin/python3", script.string(), root.string(), certificate.string(),
                                     key.string()};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int in_pipe[2], out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    const int spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in_pipe[0]);
    close(out_pipe[1]);
    stdin_ = in_pipe[1];
    if (spawned != 0) {
      close(out_pipe[0]);
      pid_ = -1;
      throw std::runtime_error("cannot start the test server");
    }
    std::string line;
    pollfd out{out_pipe[0], POLLIN, 0};
    char c;
    while (line.find('\n') == std::string::npos && poll(&out, 1, 15000) > 0 && read(out_pipe[0], &c, 1) == 1) {
      line += c;
    }
    close(out_pipe[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
      stop();
      throw std::runtime_error("the test server did not report its port");
    }
  }

  ~HttpsTestServer() { stop(); }

  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

 private:
  void stop() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

// Everything an updater test over HTTPS needs: two signing keys, a server
// with a certificate from the test CA and one with a self-signed
// certificate, both serving `served`.
struct UpdateServerEnvironment {
  TempDir dir;
  TestCertificates certificates{dir.path()};
  MinisignKey key{dir.path(), "release"};
  MinisignKey other_key{dir.path(), "other"};
  std::filesystem::path served = make_served(dir.path());
  HttpsTestServer good{served, certificates.good_certificate(), certificates.good_key()};
  HttpsTestServer bad{served, certificates.bad_certificate(), certificates.bad_key()};

  // Serves `bytes` as `name` and answers the minisign signature of them.
  std::string publish_artifact(const std::string& name, const std::string& bytes, bool legacy = false) const {
    write_file(served / name, bytes);
    return key.sign(served / name, legacy);
  }

  // Serves a manifest for `version` whose Linux entry is `url`.
  void publish_manifest(const std::string& name, const std::string& version, const std::string& url,
                        const std::string& signature, const std::string& extra_fields = "") const {
    write_file(served / name, "{\"version\":\"" + version + "\"," + extra_fields +
                                  "\"platforms\":{\"linux-x86_64\":{\"url\":\"" + url + "\",\"signature\":\"" +
                                  signature + "\"}}}");
  }

 private:
  static std::filesystem::path make_served(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "served");
    return dir / "served";
  }
};

// Bytes that look like nothing in particular, several chunks long.
inline std::string sample_image(size_t size = 300000) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  return bytes;
}

}  // namespace tavo::test
