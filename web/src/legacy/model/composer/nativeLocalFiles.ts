// The desktop's local-file commands and drop events, bound for the composer.

import { classifyAttachmentPaths, writeTempImage } from "../../../native/mediaCommands";
import { onFileDrop, openDialog } from "../../../native/plugins";
import type { LocalFileCommands } from "./attachmentSources";
import type { DropSubscribe } from "./fileDrops";

export const nativeLocalFiles: LocalFileCommands = {
  classify: (paths) => classifyAttachmentPaths(paths),
  writeTempImage: (data) => writeTempImage(data),
  choose: (request) => openDialog({ ...request, filters: request.filters?.map((filter) => ({ name: filter.name, extensions: [...filter.extensions] })) }),
};

export const nativeDrops: DropSubscribe = (handler) => onFileDrop((drop) => handler({ kind: drop.kind, paths: drop.paths }));
