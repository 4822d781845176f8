// A pending crash report as the native side answers it, for tests.
import type { DesktopCrashDraft } from "../native/crashCommands";

export const sampleCrashDraft: DesktopCrashDraft = {
  reportVersion: 1,
  consentVersion: 1,
  appVersion: "1.2.1",
  platform: "linux",
  arch: "x86_64",
  kind: "renderer_exception",
  occurredAtMs: 1_767_225_600_123,
  fingerprint: "0123456789abcdef".repeat(4),
  summary: "TypeError reached the Tavo renderer recovery boundary",
  context: ["Composer", "Sidebar"],
};
