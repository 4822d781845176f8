// The notice for a file that cannot be referenced from the draft.

import type { MediaDescription } from "../../core/media";

export type MediaNoticeKey = "outside" | "moved" | "mediaSymlink" | "mediaSpelling" | "fileRefFailed";

export function mediaNotice(description: MediaDescription): MediaNoticeKey {
  switch (description.state) {
    case "outside":
      return "outside";
    case "missing":
      return "moved";
    case "failed":
      return description.reason === "symlink" ? "mediaSymlink" : description.reason === "path_spelling" ? "mediaSpelling" : "fileRefFailed";
    default:
      return "fileRefFailed";
  }
}
