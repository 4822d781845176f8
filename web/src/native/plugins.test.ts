import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import {
  listen,
  onFileDrop,
  openDialog,
  saveDialog,
  updaterDownload,
  updaterInstall,
  type DesktopEvent,
  type FileDrop,
  type UpdaterEvent,
} from "./plugins";

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => mock.remove());

describe("window events", () => {
  it("delivers events until unlistened, then tells the desktop", async () => {
    const heard: DesktopEvent[] = [];
    const unlisten = await listen("tavo://update", (message) => heard.push(message));
    mock.emit("tavo://update", { step: 1 });
    mock.emit("tavo://other", { step: 2 });
    await unlisten();
    await unlisten();
    mock.emit("tavo://update", { step: 3 });

    expect(heard).toEqual([{ event: "tavo://update", id: 1, payload: { step: 1 } }]);
    expect(mock.calls).toEqual([
      { command: "plugin:event|listen", args: { event: "tavo://update", handler: 1 } },
      { command: "plugin:event|unlisten", args: { event: "tavo://update", eventId: 1 } },
    ]);
  });

  it("forgets its callback when the desktop refuses to listen", async () => {
    mock.script("plugin:event|listen", { reject: "invalid event name bad name" });
    const heard: unknown[] = [];
    await expect(listen("bad name", (message) => heard.push(message))).rejects.toBe("invalid event name bad name");
    globalThis.__TAVO_DESKTOP__!.deliver(1, { event: "bad name", id: 1, payload: null });
    expect(heard).toEqual([]);
  });

  it("reads file drops with their paths and position, tolerating missing fields", async () => {
    const drops: FileDrop[] = [];
    const stop = await onFileDrop((drop) => drops.push(drop));
    mock.emit("tavo://drag-enter", { paths: ["/home/a/report.pdf"], position: { x: 10, y: 20 } });
    mock.emit("tavo://drag-drop", { paths: ["/home/a/report.pdf", 7], position: { x: 12, y: 24 } });
    mock.emit("tavo://drag-leave", null);
    await stop();
    mock.emit("tavo://drag-over", { position: { x: 1, y: 1 } });

    expect(drops).toEqual([
      { kind: "enter", paths: ["/home/a/report.pdf"], position: { x: 10, y: 20 } },
      { kind: "drop", paths: [], position: { x: 12, y: 24 } },
      { kind: "leave", paths: [], position: null },
    ]);
    expect(mock.commands().filter((c) => c === "plugin:event|unlisten")).toHaveLength(4);
  });
});

describe("file dialogs", () => {
  it("send their options and answer the chosen paths", async () => {
    mock.script("plugin:dialog|open", { answer: ["/a.md", "/b.md"] });
    mock.script("plugin:dialog|save", { answer: null });
    const filters = [{ name: "File", extensions: ["md", "txt"] }];
    await expect(openDialog({ title: "Attach", multiple: true, filters })).resolves.toEqual(["/a.md", "/b.md"]);
    await expect(saveDialog({ defaultPath: "Conversation.md", filters })).resolves.toBeNull();
    expect(mock.calls.map((call) => call.args)).toEqual([
      { options: { title: "Attach", multiple: true, filters } },
      { options: { defaultPath: "Conversation.md", filters } },
    ]);
  });
});

describe("updater", () => {
  it("reports download progress through a callback that is dropped afterwards, then installs", async () => {
    mock.script("plugin:updater|download", { hold: true });
    const events: UpdaterEvent[] = [];
    const downloading = updaterDownload(5, (event) => events.push(event));
    await Promise.resolve();
    const { onEvent } = mock.calls[0]!.args as { onEvent: number };
    const marker = globalThis.__TAVO_DESKTOP__!;
    marker.deliver(onEvent, { event: "Started", data: { contentLength: 100 } });
    marker.deliver(onEvent, { event: "Progress", data: { chunkLength: 100 } });
    marker.deliver(onEvent, { event: "Finished" });
    mock.release("plugin:updater|download", { answer: 9 });
    await expect(downloading).resolves.toBe(9);
    marker.deliver(onEvent, { event: "Progress", data: { chunkLength: 1 } });
    await updaterInstall(5, 9);

    expect(events.map((event) => event.event)).toEqual(["Started", "Progress", "Finished"]);
    expect(mock.calls).toEqual([
      { command: "plugin:updater|download", args: { onEvent, rid: 5 } },
      { command: "plugin:updater|install", args: { updateRid: 5, bytesRid: 9 } },
    ]);
  });
});
