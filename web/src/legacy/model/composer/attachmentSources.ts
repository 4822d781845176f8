// Where attachments come from: the file choosers, a pasted image and dropped
// paths. Each first needs an engine that takes attachments; a failure is
// told and adds nothing.

import { ATTACHMENTS_FEATURE, makeAttachment, nextAttachmentId, pastedImageLimit, type DraftAttachment, type ModelAttachmentCapabilities } from "./attachments";
import { composerText, type ComposerTextKey } from "./composerTexts";
import type { Locale } from "./runtimeTexts";

export interface ClassifiedPath {
  readonly path: string;
  readonly kind: "file" | "directory";
  readonly byteSize?: number;
}

export interface DialogRequest {
  readonly title: string;
  readonly multiple?: boolean;
  readonly directory?: boolean;
  readonly filters?: readonly { name: string; extensions: readonly string[] }[];
}

// The desktop's local-file services, bound by the window.
export interface LocalFileCommands {
  classify(paths: readonly string[]): Promise<readonly ClassifiedPath[]>;
  writeTempImage(dataBase64: string): Promise<string>;
  choose(request: DialogRequest): Promise<string | string[] | null>;
}

export interface AttachmentSourceHost {
  readonly commands: LocalFileCommands;
  locale(): Locale;
  features(): ReadonlySet<string>;
  // The image capabilities of the model the next turn uses; null while unknown.
  capabilities(): ModelAttachmentCapabilities | null;
  setError(text: string): void;
}

// A pasted item as the clipboard gives it.
export interface PastedFile {
  readonly type: string;
  readonly size: number;
  dataUrl(): Promise<string>;
}

const IMAGE_EXTENSIONS = ["png", "jpg", "jpeg", "gif", "webp"];
const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const asList = (picked: string | string[] | null): string[] => (picked === null ? [] : Array.isArray(picked) ? picked : [picked]);

export class AttachmentSources {
  constructor(private readonly host: AttachmentSourceHost) {}

  private text(key: ComposerTextKey): string {
    return composerText(this.host.locale(), key);
  }

  private allowed(): boolean {
    if (this.host.features().has(ATTACHMENTS_FEATURE)) return true;
    this.host.setError(this.text("engine-update-required"));
    return false;
  }

  private async guarded(run: () => Promise<DraftAttachment[]>): Promise<DraftAttachment[]> {
    if (!this.allowed()) return [];
    try {
      return await run();
    } catch (error) {
      this.host.setError(messageOf(error));
      return [];
    }
  }

  pickAttachments(kind: "image" | "file"): Promise<DraftAttachment[]> {
    return this.guarded(async () => {
      const picked = await this.host.commands.choose({
        title: this.text(kind === "image" ? "chooseImages" : "chooseFiles"),
        multiple: true,
        ...(kind === "image" ? { filters: [{ name: this.text("imagesFilter"), extensions: IMAGE_EXTENSIONS }] } : {}),
      });
      const paths = asList(picked);
      if (paths.length === 0) return [];
      const classified = await this.host.commands.classify(paths);
      return classified
        .filter((entry) => entry.kind === "file")
        .map((entry) => makeAttachment(entry.path, "file", nextAttachmentId(), undefined, entry.byteSize));
    });
  }

  pickReferenceFolder(): Promise<DraftAttachment[]> {
    return this.guarded(async () => {
      const [folder] = asList(await this.host.commands.choose({ title: this.text("chooseFolder"), directory: true }));
      return folder ? [makeAttachment(folder, "directory", nextAttachmentId())] : [];
    });
  }

  classifyDroppedPaths(paths: readonly string[]): Promise<DraftAttachment[]> {
    if (paths.length === 0) return Promise.resolve([]);
    return this.guarded(async () =>
      (await this.host.commands.classify(paths)).map((entry) => makeAttachment(entry.path, entry.kind, nextAttachmentId(), undefined, entry.byteSize)),
    );
  }

  /** Null: the paste holds no image and goes on as text. */
  pasteImages(files: readonly PastedFile[]): Promise<DraftAttachment[]> | null {
    const images = files.filter((file) => file.type.startsWith("image/"));
    if (images.length === 0) return null;
    return this.guarded(async () => {
      // Anything larger would be refused by the store after being read whole.
      const limit = pastedImageLimit(this.host.capabilities());
      const added: DraftAttachment[] = [];
      for (const image of images) {
        if (image.size > limit) {
          this.host.setError(this.text("image-too-large"));
          continue;
        }
        const url = await image.dataUrl();
        const path = await this.host.commands.writeTempImage(url.slice(url.indexOf(",") + 1));
        added.push(makeAttachment(path, "image", nextAttachmentId(), image.type, image.size));
      }
      return added;
    });
  }
}
