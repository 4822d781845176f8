// Loopback HTTPS servers for the end-to-end tests: a test CA with a server
// certificate for 127.0.0.1, and the Python servers of the native tests.
import { execFileSync, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const nativeTests = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "desktop", "tests");
export const updateServerScript = path.join(nativeTests, "update", "https_test_server.py");
export const crashIntakeScript = path.join(nativeTests, "crash", "crash_intake_server.py");

export function run(tool, args) {
  execFileSync(tool, args, { stdio: ["ignore", "ignore", "pipe"] });
}

// A test CA and a certificate it signed for 127.0.0.1.
export function makeCertificates(dir) {
  const ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"];
  const file = (name) => path.join(dir, name);
  run("openssl", ["req", "-x509", "-new", ...ec, "-keyout", file("ca.key"), "-out", file("ca.crt"), "-days", "2",
    "-subj", "/CN=Tavo Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"]);
  run("openssl", ["req", "-new", ...ec, "-keyout", file("server.key"), "-out", file("server.csr"), "-subj", "/CN=127.0.0.1"]);
  writeFileSync(file("server.ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
  run("openssl", ["x509", "-req", "-in", file("server.csr"), "-CA", file("ca.crt"), "-CAkey", file("ca.key"),
    "-CAcreateserial", "-out", file("server.crt"), "-days", "2", "-extfile", file("server.ext")]);
  return { ca: file("ca.crt"), certificate: file("server.crt"), key: file("server.key") };
}

// Runs `script DIR CERT KEY` until stopped; resolves with its port.
export function startServer(script, dir, certificates) {
  const child = spawn("python3", [script, dir, certificates.certificate, certificates.key], { stdio: ["pipe", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const line = out.split("\n")[0];
      if (out.includes("\n")) resolve({ port: Number(line), stop: () => child.stdin.end() });
    });
    child.once("exit", (code) => reject(new Error(`the server ${path.basename(script)} ended with ${code}`)));
  });
}
