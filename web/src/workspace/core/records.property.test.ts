import fc from "fast-check";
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
import { connected, flush } from "../testing/coreHarness";
import { fakeLocalization } from "../testing/fakeLocalization";
import { asParsedJson, json, mutated } from "../../testing/randomJson";
import { UUID, validDirectory, validPreview, validReceipt, validView } from "../testing/validRecords";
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

// Fixed seeds keep a failure reproducible from run to run.
const RUNS = { seed: 42, numRuns: 2000 };

describe("validators on arbitrary JSON", () => {
  it("never throw on random values", () => {
    fc.assert(
      fc.property(json(), (random) => {
        const value = asParsedJson(random);
        for (const [name, read] of Object.entries(READERS)) {
          try {
            read(value);
          } catch (error) {
            throw new Error(`${name} threw ${String(error)} on ${JSON.stringify(value)}`);
          }
        }
      }),
      RUNS,
    );
  });

  const valid: [string, (value: unknown) => unknown, () => unknown][] = [
    ["preview", readAssistantPreview, validPreview],
    ["directory", readWorkspaceDirectory, validDirectory],
    ["view", readWorkspaceView, validView],
    ["receipt", readSendReceipt, validReceipt],
  ];

  it.each(valid)("never throw on broken %s records, and what they accept reads back the same", (_name, read, make) => {
    fc.assert(
      fc.property(mutated(make()), (broken) => {
        const value = asParsedJson(broken);
        let accepted: unknown;
        expect(() => (accepted = read(value))).not.toThrow();
        if (accepted !== null) {
          expect(read(accepted)).toEqual(accepted);
          expect(accepted).toEqual(value);
        }
      }),
      { ...RUNS, numRuns: 1500 },
    );
  });

  it("the client survives random frames and keeps answering", async () => {
    const { client, socket } = await connected({ capabilities: ["workspace.v1", "workspace.assistant-preview.v1"] });
    client.setAssistantPreviewListener(() => {});
    client.setChangedListener(() => {});
    for (const frame of fc.sample(json(), { seed: 2024, numRuns: 500 })) {
      expect(() => socket.receive(JSON.stringify(frame))).not.toThrow();
    }
    const pending = client.request("workspace.list");
    const { id } = socket.lastRequest("workspace.list");
    socket.reply(id, "still here");
    await flush();
    await expect(pending).resolves.toBe("still here");
  });
});
