// The lines put before a message written while a surface is shown, so the
// engine knows which visible object the request is about.
import { plainOrigin } from "./localPreview";
import type { SurfaceTab } from "./surfaceTabs";

const CONTROL = /[\u0000-\u001f\u007f]/;
/** An artifact or revision id fit to name the object: 4 to 256 units, no control codes. */
export const isObjectId = (id: unknown): id is string =>
  typeof id === "string" && id.length >= 4 && id.length <= 256 && !CONTROL.test(id);

function detailLines(tab: SurfaceTab): string[] | null {
  switch (tab.type) {
    case "artifact":
    case "presentation-browser": {
      const { artifactId, revisionId } = tab.owner;
      if (!isObjectId(artifactId) || !isObjectId(revisionId)) return null;
      return [`artifact_id=${artifactId}`, `revision_id=${revisionId}`];
    }
    case "web-preview":
    case "legacy-panel": {
      const origin = plainOrigin(tab.url);
      return origin ? [`origin=${origin}`] : [];
    }
    case "review":
      return ["scope=current_task_changes"];
    default:
      if (tab.tool === "files") return ["scope=current_workspace_files"];
      if (tab.tool === "terminal") return ["scope=current_task_execution"];
      return ["scope=current_local_preview"];
  }
}

/** The header to put before the message, or "" when the tab's ids are not trustworthy. */
export function activeWorkObjectHeader(tab: SurfaceTab): string {
  const details = detailLines(tab);
  if (!details) return "";
  const lines = ["[TAVO_DESKTOP_ACTIVE_WORK_OBJECT", `kind=${tab.surfaceKind}`, "intent=apply_user_request_to_active_visible_object", ...details];
  return `${lines.join("\n")}\n]\n\n`;
}
