// What the dock shows for its current tab.
import { lazy, Suspense, useCallback } from "react";
import type { DockModel } from "../../model/dock/DockModel";
import type { SurfaceTab } from "../../model/dock/surfaceTabs";
import type { TaskState } from "../../model/transcript/taskState";
import type { TranscriptItem } from "../../model/transcript/transcriptItems";
import { dockViewSlots } from "./dockViewSlots";
import { PanelFrame, PreviewFrame } from "./WebFrames";

const WorkbenchToolSurface = lazy(() => import("./WorkbenchToolSurface"));

export interface DockContentProps {
  readonly dock: DockModel;
  readonly tab: SurfaceTab;
  readonly items: readonly TranscriptItem[];
  readonly taskState: TaskState | null;
  readonly locale: "en" | "zh";
  readonly browserTitle: string;
}

export function DockContent({ dock, tab, items, taskState, locale, browserTitle }: DockContentProps) {
  const loaded = useCallback(() => dock.setPanelLoading(false), [dock]);
  const searchFiles = useCallback((query: string, sessionId: string) => dock.searchFiles(query, sessionId), [dock]);
  switch (tab.type) {
    case "legacy-panel":
      return tab.url ? <PanelFrame key={tab.id} url={tab.url} title={tab.title} onLoad={loaded} /> : null;
    case "web-preview":
      return tab.url ? <PreviewFrame key={tab.id} url={tab.url} title={tab.title} onLoad={loaded} /> : null;
    case "artifact":
    case "presentation-browser": {
      const Deliverable = dockViewSlots.artifact;
      if (Deliverable) return <Deliverable key={tab.id} item={tab} locale={locale} />;
      return <div className="dock-placeholder" data-artifact={tab.owner.artifactId} data-revision={tab.owner.revisionId} />;
    }
    default: {
      const Agents = dockViewSlots.agents;
      if (tab.tool === "agents") return Agents ? <Agents item={tab} locale={locale} /> : <div className="dock-placeholder" data-tool="agents" />;
      return (
        <Suspense fallback={null}>
          <WorkbenchToolSurface
            item={tab}
            items={items}
            taskState={taskState}
            onRunCommand={(command) => void dock.runCommandFromTool(command)}
            onOpenBrowser={(item, address) => dock.openBrowserFromTool(item, address, browserTitle)}
            onCompose={(text) => dock.composeFromTool(text)}
            searchFiles={searchFiles}
          />
        </Suspense>
      );
    }
  }
}
