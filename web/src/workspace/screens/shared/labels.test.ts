import { beforeAll, describe, expect, it } from "vitest";
import { loadCoreMessages } from "../../../i18n/core-messages";
import type { AgentRecord } from "../../core/workspaceView";
import { agentTitle, runtimeLabel, workspaceLabel } from "./labels";

const agent = (fields: Record<string, unknown>) => ({ agentId: "ag_1", kind: "colleague", state: "active", ...fields }) as unknown as AgentRecord;

beforeAll(() => loadCoreMessages("en"));

describe("main screen labels", () => {
  it("shows a default Workspace name in the interface language and a chosen one as written", () => {
    const base = { workspaceId: "ws_1", active: true, label: "anything" };
    expect(workspaceLabel({ ...base, labelSource: "default", labelKey: "core.name.workspace" } as never, "en")).toBe("My workspace");
    expect(workspaceLabel({ ...base, labelSource: "user", labelKey: "core.name.workspace" } as never, "en")).toBe("anything");
  });

  it("gives only the main agent its default title", () => {
    const identity = { titleSource: "default", titleKey: "core.name.orchestrator", title: "x" };
    expect(agentTitle(agent({ kind: "main", identity }), "en")).toBe("Root orchestrator");
    expect(agentTitle(agent({ identity }), "en")).toBe("x");
  });

  it("names the built-in runtime Pi and others by label", () => {
    expect(runtimeLabel(agent({ runtime: { id: "pi", label: "pi-x", available: true } }))).toBe("Pi");
    expect(runtimeLabel(agent({ runtime: { id: "codex", label: "Codex", available: true } }))).toBe("Codex");
  });
});
