// What the Workspace interface shows until a model is ready: where the
// attempt stands, which attempt it is, and the diagnostic code to quote.

import { ProductMark } from "../../../ui/ProductMark/ProductMark";
import { diagnosticKey, GENERAL_FAILURE_KEY } from "../../model/connection/diagnostics";
import type { ConnectionPhase, ConnectionView } from "../../model/connection/WorkspaceConnectionController";
import { useT } from "../../../i18n/TranslationContext";

export type WorkspaceMode = "workspace" | "lab";

export interface WorkspaceBootViewProps {
  readonly view: ConnectionView;
  readonly mode: WorkspaceMode;
  readonly onReconnect: () => void;
}

const BUSY_STATUS: Partial<Record<ConnectionPhase, string>> = {
  connecting: "ws.boot.connecting",
  handshake: "ws.boot.handshake",
  loading: "ws.boot.opening",
};

export function bootStatusKey(view: ConnectionView, mode: WorkspaceMode): string {
  const busy = BUSY_STATUS[view.phase];
  if (busy) return busy;
  if (mode === "lab") return "ws.boot.labFailed";
  return view.diagnostic ? diagnosticKey(view.diagnostic) : GENERAL_FAILURE_KEY;
}

export function WorkspaceBootView({ view, mode, onReconnect }: WorkspaceBootViewProps) {
  const { t } = useT();
  const busy = BUSY_STATUS[view.phase] !== undefined;
  return (
    <main className="workspace-boot" aria-busy={busy}>
      <div className="workspace-boot-card">
        <ProductMark size={48} className="workspace-boot-mark" />
        <h1>{mode === "lab" ? "Tavo Workspace Lab" : "Tavo"}</h1>
        <p className="workspace-boot-status" role="status" aria-live="polite">
          {t(bootStatusKey(view, mode))}
        </p>
        <p className="workspace-boot-attempt">
          {t("ws.boot.attempt", { n: view.attempt })}
          {view.diagnostic && (
            <>
              {" · "}
              <code>{view.diagnostic}</code>
            </>
          )}
        </p>
        <button type="button" className="workspace-button" disabled={busy} onClick={onReconnect}>
          {t(busy ? "ws.boot.reconnecting" : "ws.reconnect")}
        </button>
        <small className="workspace-boot-note">{t(mode === "lab" ? "ws.lab.note" : "ws.boot.retained")}</small>
      </div>
    </main>
  );
}
