// The workspace's identity, the user's role in it and its local work data.

import type { Translate } from "../../../../i18n/translator";
import type { DirectoryEntry } from "../../../core/directory";
import type { WorkspaceView } from "../../../core/workspaceView";
import { useT } from "../../../../i18n/TranslationContext";

export interface GeneralPageProps {
  readonly workspace: WorkspaceView;
  readonly entry: DirectoryEntry | null;
  readonly name: string;
  readonly root: string;
}

// Without a role from the directory the page claims none.
function roleText(role: string | undefined, t: Translate): string {
  if (role === "owner") return t("ws.settings.general.owner");
  if (role === "admin") return t("ws.settings.general.admin");
  if (role === undefined || role === "") return "—";
  return t("ws.settings.general.member");
}

export function GeneralPage({ workspace, entry, name, root }: GeneralPageProps) {
  const { t } = useT();
  const team = (entry as { kind?: string } | null)?.kind === "team";
  const conversation = workspace.conversation as { pastTaskCount?: unknown; usage?: { modelCalls?: unknown } };
  const pastTasks = typeof conversation.pastTaskCount === "number" ? conversation.pastTaskCount : 0;
  const calls = typeof conversation.usage?.modelCalls === "number" ? conversation.usage.modelCalls : 0;
  const rows: [string, string][] = [
    ["ws.settings.general.id", workspace.workspaceId],
    ["ws.settings.general.kind", t(team ? "ws.settings.team" : "ws.settings.personal")],
    ["ws.settings.general.role", roleText(entry?.role, t)],
    ["ws.settings.localData", `${root}/project/${workspace.workspaceId}`],
    ["ws.settings.general.history", String(pastTasks)],
    ["ws.settings.general.calls", `${calls}${t("ws.settings.general.notBill")}`],
  ];
  return (
    <section className="settings-general">
      <h3>{name}</h3>
      <dl className="settings-facts">
        {rows.map(([key, value]) => (
          <div key={key}>
            <dt>{t(key)}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <p className="settings-note">{t(team ? "ws.settings.general.teamNote" : "ws.settings.general.personalNote")}</p>
    </section>
  );
}
