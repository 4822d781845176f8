// Loopback HTTPS servers for the end-to-end tests: a test CA with a server
// certificate for 127.0.0.1, and the Python servers of the native tests.
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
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

// The update server of a test release, with its own CA and signing key:
// `served` is the folder it serves, `sign(file)` gives a file's signature in
// the manifest's form, and `env` points a test build's updater at its manifest.
export async function startUpdateServer(work) {
  const served = path.join(work, "served");
  mkdirSync(served, { recursive: true });
  const certificates = makeCertificates(work);
  const key = path.join(work, "release.key");
  const pub = path.join(work, "release.pub");
  run("minisign", ["-G", "-W", "-p", pub, "-s", key]);
  const server = await startServer(updateServerScript, served, certificates);
  const base = `https://127.0.0.1:${server.port}`;
  const manifest = `${base}/latest.json`;
  const sign = (file) => {
    const signature = path.join(work, `${path.basename(file)}.minisig`);
    run("minisign", ["-S", "-s", key, "-m", file, "-x", signature, "-t", `timestamp:1700000000\tfile:${path.basename(file)}`]);
    return readFileSync(signature).toString("base64");
  };
  return {
    served,
    base,
    sign,
    stop: server.stop,
    env: {
      TAVO_TEST_UPDATE_ENDPOINTS: JSON.stringify([manifest]),
      TAVO_TEST_UPDATE_CA_FILE: certificates.ca,
      TAVO_TEST_PLUGINS: JSON.stringify({ updater: { endpoints: [manifest], pubkey: readFileSync(pub).toString("base64") } }),
    },
  };
}
