import { describe, expect, it } from "vitest";
import { acceptedPreviewAddress } from "./previewAddress";

describe("preview address", () => {
  it.each([
    ["http://localhost:5173/app/index.html", "http://localhost:5173/app/index.html"],
    ["https://[::1]:8443/", "https://[::1]:8443/"],
    ["HTTP://LOCALHOST:3000", "http://localhost:3000/"],
    ["http://127.0.0.1/a?b=c#d", "http://127.0.0.1/a?b=c#d"],
    // The parser's normal form decides: this is the loopback address.
    ["http://0x7f000001/", "http://127.0.0.1/"],
  ])("opens %j", (text, address) => {
    expect(acceptedPreviewAddress(text)).toBe(address);
  });

  it.each([
    "http://user@localhost:5173/",
    "http://user:secret@127.0.0.1/",
    "file:///etc/passwd",
    "http://127.0.0.2/",
    "http://localhost.example.com/",
    "https://example.com/",
    "javascript:alert(1)",
    "ws://localhost:1/",
    "localhost:5173",
    "",
    "http://[::2]/",
  ])("refuses %j", (text) => {
    expect(acceptedPreviewAddress(text)).toBeNull();
  });
});
