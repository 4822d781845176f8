import { describe, expect, it } from "vitest";
import { sha256Hex } from "../../engine/sha256";
import { RequestKeyStore } from "./requestKeys";

function store() {
  let count = 0;
  return new RequestKeyStore(() => `key-${++count}`);
}

describe("request keys", () => {
  it("reuse the key of the same operation and input until it succeeds", () => {
    const keys = store();
    const input = { projectId: "tavo", title: "Trace" };
    expect(keys.key("tasks.create", input)).toBe("key-1");
    expect(keys.key("tasks.create", { ...input })).toBe("key-1");
    expect(keys.key("tasks.create", { ...input, title: "Other" })).toBe("key-2");
    expect(keys.key("outbox.draft", input)).toBe("key-3");
    keys.forget("tasks.create", input);
    expect(keys.key("tasks.create", input)).toBe("key-4");
  });

  it("hold a password only as its digest, still telling retries from changes", () => {
    const keys = store();
    const bind = (password: string) => ({ mailbox: "ops@x.com", password });
    expect(keys.key("mail.bind", bind("hunter22"))).toBe(keys.key("mail.bind", bind("hunter22")));
    expect(keys.key("mail.bind", bind("other-pass"))).not.toBe(keys.key("mail.bind", bind("hunter22")));
    const stored = keys.indexes().join("\n");
    expect(stored).not.toContain("hunter22");
    expect(stored).toContain(sha256Hex("hunter22"));
  });
});
