import { describe, expect, it } from "vitest";
import { readCapabilities } from "./capabilities";
import { readChangeNotice } from "./changeNotice";
import { estimateClock } from "./clock";
import { readWorkspaceDevConnection } from "./connectionRecord";
import { readWorkspaceDirectory } from "./directory";
import { readInitializeResult } from "./handshake";
import { readMediaDescription, readMediaItem } from "./media";
import {
  readActivity,
  readConnectionModels,
  readCreatedWorkspace,
  readLoginInstructions,
  readNativeSessionReset,
  readRunStart,
  readUpdateLease,
} from "./methodResults";
import { readAssistantPreview } from "./previewRecord";
import { createWorkspaceRequestError } from "./requestError";
import { platformFrom } from "./runtimePlatform";
import { readSendReceipt } from "./sendReceipt";
import { connected, flush } from "./testing/coreHarness";
import { fakeLocalization } from "./testing/fakeLocalization";
import { asParsedJson, randomJson, seededRandom, type Random } from "./testing/randomJson";
import { UUID, validDirectory, validPreview, validReceipt, validView } from "./testing/validRecords";
import { readWorkspaceView } from "./workspaceView";

const localization = fakeLocalization();

const READERS: Record<string, (value: unknown) => unknown> = {
  preview: readAssistantPreview,
  directory: readWorkspaceDirectory,
  view: readWorkspaceView,
  receipt: readSendReceipt,
  changeNotice: readChangeNotice,
  connection: readWorkspaceDevConnection,
  capabilities: readCapabilities,
  platform: platformFrom,
  initializeProduction: (value) => readInitializeResult(value, "production"),
  initializeSynthetic: (value) => readInitializeResult(value, "synthetic"),
  clock: (value) => estimateClock(0, 10, value),
  mediaItem: readMediaItem,
  mediaDescription: readMediaDescription,
  created: readCreatedWorkspace,
  activity: readActivity,
  lease: readUpdateLease,
  runStart: readRunStart,
  nativeReset: (value) => readNativeSessionReset(value, UUID, 1),
  connectionModels: (value) => readConnectionModels(value, "c1"),
  loginInstructions: readLoginInstructions,
  requestError: (value) => createWorkspaceRequestError(-1, value, "fallback", localization),
};

const SEEDS = [1, 7, 42, 1234, 99991];

// Replaces one value somewhere inside the record by a random one.
function mutate(random: Random, record: unknown): unknown {
  const copy = structuredClone(record);
  let target: unknown = copy;
  for (let depth = 0; depth < 4; depth += 1) {
    if (typeof target !== "object" || target === null) break;
    const keys = Object.keys(target);
    if (keys.length === 0) break;
    const key = keys[Math.floor(random() * keys.length)] as string;
    const child = (target as Record<string, unknown>)[key];
    if (random() < 0.5 || typeof child !== "object" || child === null) {
      (target as Record<string, unknown>)[key] = randomJson(random, 2);
      break;
    }
    target = child;
  }
  return copy;
}

describe("validators on arbitrary JSON", () => {
  it.each(SEEDS)("never throw on random values (seed %i)", (seed) => {
    const random = seededRandom(seed);
    for (let i = 0; i < 400; i += 1) {
      const value = asParsedJson(randomJson(random));
      for (const [name, read] of Object.entries(READERS)) {
        try {
          read(value);
        } catch (error) {
          throw new Error(`${name} threw ${String(error)} on ${JSON.stringify(value)}`);
        }
      }
    }
  });

  const valid: [string, (value: unknown) => unknown, () => unknown][] = [
    ["preview", readAssistantPreview, validPreview],
    ["directory", readWorkspaceDirectory, validDirectory],
    ["view", readWorkspaceView, validView],
    ["receipt", readSendReceipt, validReceipt],
  ];

  it.each(valid)("never throw on broken %s records, and what they accept reads back the same", (_name, read, make) => {
    for (const seed of SEEDS) {
      const random = seededRandom(seed);
      for (let i = 0; i < 300; i += 1) {
        const value = asParsedJson(mutate(random, make()));
        let accepted: unknown;
        expect(() => (accepted = read(value))).not.toThrow();
        if (accepted !== null) {
          expect(read(accepted)).toEqual(accepted);
          expect(accepted).toEqual(value);
        }
      }
    }
  });

  it("the client survives random frames and keeps answering", async () => {
    const { client, socket } = await connected({ capabilities: ["workspace.v1", "workspace.assistant-preview.v1"] });
    client.setAssistantPreviewListener(() => {});
    client.setChangedListener(() => {});
    const random = seededRandom(2024);
    for (let i = 0; i < 500; i += 1) {
      const frame = randomJson(random);
      expect(() => socket.receive(JSON.stringify(frame))).not.toThrow();
    }
    const pending = client.request("workspace.list");
    const { id } = socket.lastRequest("workspace.list");
    socket.reply(id, "still here");
    await flush();
    await expect(pending).resolves.toBe("still here");
  });
});
