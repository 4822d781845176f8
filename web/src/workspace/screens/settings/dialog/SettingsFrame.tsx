// The pages frame of the settings dialog: navigation, the scope switcher, the
// page heading and the page. Every way out of a page goes through the guard,
// so an unsaved draft is never dropped without asking.

import { useCallback, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from "react";
import { ProductMark } from "../../../../ui/ProductMark/ProductMark";
import { hasUpdateToShow } from "../../../model/DesktopUpdateController";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { workspaceLabel } from "../../shared/labels";
import { ErrorCallout } from "../../../../ui/notice/ErrorCallout";
import { AppearancePage } from "../appearance/AppearancePage";
import { ConnectionsPage } from "../connections/ConnectionsPage";
import { PluginsPage } from "../plugins/PluginsPage";
import { RuntimesPage } from "../runtimes/RuntimesPage";
import { SchedulesPage } from "../schedules/SchedulesPage";
import { SkillsPage } from "../skills/SkillsPage";
import { UpdatesPage } from "../updates/UpdatesPage";
import type { DeviceSettings } from "../../shared/slotProps";
import { DiscardConfirmation } from "../../../../ui/unsavedChanges/DiscardConfirmation";
import { GeneralPage } from "./GeneralPage";
import { OverviewPage } from "./OverviewPage";
import { canManage, isDevicePage, PAGE_TABLE, workspacePages, type SettingsPageId } from "./pageTable";
import { ScopeSwitcher } from "./ScopeSwitcher";
import { UnsavedChangesGuard, type SettingsAction } from "../../../../ui/unsavedChanges/unsavedChangesGuard";
import { DeletedColleagues } from "../colleagues/DeletedColleagues";
import { useT } from "../../../../i18n/TranslationContext";

export interface SettingsFrameProps {
  readonly model: WorkspaceModel;
  readonly initialPage: SettingsPageId;
  readonly root: string;
  readonly production: boolean;
  readonly device: DeviceSettings;
  readonly onClose: () => void;
  readonly createSkill: (workspaceId: string) => void;
}

const noUpdates = () => () => {};

export function SettingsFrame({ model, initialPage, root, production, device, onClose, createSkill }: SettingsFrameProps) {
  const { t, locale } = useT();
  const view = useSyncExternalStore(model.subscribe, model.getSnapshot);
  const updates = device.updates;
  const update = useSyncExternalStore(updates?.subscribe ?? noUpdates, () => updates?.getSnapshot() ?? null);
  const [page, setPage] = useState<SettingsPageId>(initialPage);
  const [notice, setNotice] = useState("");
  const [scopeOpen, setScopeOpen] = useState(false);
  const scopeButton = useRef<HTMLButtonElement>(null);
  const pageArea = useRef<HTMLDivElement>(null);

  const workspace = view.workspace;
  const entries = view.directory?.workspaces ?? [];
  const entry = entries.find((candidate) => candidate.workspaceId === view.workspaceId) ?? null;
  const label = useCallback((candidate: (typeof entries)[number]) => workspaceLabel(candidate, locale), [locale]);
  const name = entry ? label(entry) : "";
  const pages = workspacePages((entry as { kind?: string } | null)?.kind);

  const live = useRef({ view, page, onClose, createSkill });
  live.current = { view, page, onClose, createSkill };
  const guard = useMemo(
    () =>
      new UnsavedChangesGuard(
        () => ({
          workspaceId: live.current.view.workspaceId,
          generation: live.current.view.workspace?.resourceGeneration ?? null,
          page: live.current.page,
        }),
        (action: SettingsAction) => {
          setNotice("");
          setScopeOpen(false);
          if (action.kind === "page") {
            setPage(action.page as SettingsPageId);
            pageArea.current?.scrollTo?.({ top: 0 });
          } else if (action.kind === "scope") {
            scopeButton.current?.focus();
            void model.selectWorkspace(action.workspaceId);
          } else if (action.kind === "skill") {
            live.current.createSkill(action.workspaceId);
          } else {
            live.current.onClose();
          }
        },
      ),
    [model],
  );
  const pending = useSyncExternalStore(guard.subscribe, guard.getSnapshot);
  const go = (next: SettingsPageId) => next !== page && guard.request({ kind: "page", page: next });

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (pending) return;
    const command = (event.metaKey || event.ctrlKey) && event.key === ",";
    if (event.key === "Escape" && scopeOpen) {
      event.stopPropagation();
      setScopeOpen(false);
      scopeButton.current?.focus();
    } else if (command || event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      guard.request({ kind: "close" });
    }
  };

  const device_ = isDevicePage(page);
  const scopeKey = `${view.workspaceId ?? ""}|${workspace?.resourceGeneration ?? ""}|${page}`;
  const navItem = (id: SettingsPageId, dot = false) => (
    <li key={id}>
      <button type="button" className="settings-nav-item" aria-current={page === id ? "page" : undefined} onClick={() => go(id)}>
        <span aria-hidden="true">{PAGE_TABLE[id].icon}</span> {t(PAGE_TABLE[id].name)}
        {dot && <span className="settings-dot" aria-hidden="true" />}
      </button>
    </li>
  );

  let content: ReactNode = null;
  const pageProps = { model, view, t, locale, onDirty: guard.setDirty };
  if (page === "overview") {
    content = <OverviewPage workspace={workspace} workspaceName={name} pages={pages} update={update} onOpen={go} />;
  } else if (page === "appearance") {
    content = device.theme && <AppearancePage theme={device.theme} />;
  } else if (page === "updates") {
    content = <UpdatesPage controller={updates} info={device.info} />;
  } else if (!workspace) {
    content = <p className="settings-status">{t(view.loading ? "ws.settings.loading" : "ws.settings.createFirst")}</p>;
  } else {
    let inner: ReactNode = null;
    if (page === "colleagues") inner = <DeletedColleagues key={scopeKey} model={model} view={view} />;
    else if (page === "connections") inner = production ? <ConnectionsPage {...pageProps} /> : <p>{t("ws.settings.connectionsLab")}</p>;
    else if (page === "runtimes") inner = production ? <RuntimesPage {...pageProps} /> : <p>{t("ws.settings.runtimeLab")}</p>;
    else if (page === "schedules") inner = <SchedulesPage {...pageProps} workspaceName={name} />;
    else if (page === "plugins") inner = <PluginsPage {...pageProps} />;
    else if (page === "skills")
      inner = <SkillsPage {...pageProps} workspaceName={name} onCreateSkill={() => view.workspaceId && guard.request({ kind: "skill", workspaceId: view.workspaceId })} />;
    else if (page === "members") inner = <p>{t("ws.settings.membersUnavailable")}</p>;
    else inner = <GeneralPage workspace={workspace} entry={entry} name={name} root={root} />;
    const manager = canManage(entry?.role);
    content = (
      <fieldset key={scopeKey} className="settings-controls" disabled={!manager}>
        {!manager && (
          <p className="settings-alert" role="status">
            {t("ws.settings.readOnly")}
          </p>
        )}
        {inner}
      </fieldset>
    );
  }

  const heading = device_
    ? [t("ws.settings"), t("ws.settings.device")]
    : [t("ws.settings"), t("ws.settings.workspace"), name || "—"];

  return (
    <div className="settings-frame" onKeyDown={onKeyDown}>
      <div className="settings-side" inert={pending !== null}>
        <div className="settings-side-head">
          <button type="button" className="settings-close" aria-label={t("vg.closeSettings")} title={t("vg.closeSettings")} onClick={() => guard.request({ kind: "close" })}>
            ×
          </button>
          <h2 className="settings-title">{t("ws.settings")}</h2>
        </div>
        <nav aria-label={t("ws.settings.navigation")}>
          <ul className="settings-nav">{navItem("overview")}</ul>
          <p className="settings-group">
            {t("ws.settings.workspace")} <small>{t("ws.settings.currentOnly")}</small>
          </p>
          <ScopeSwitcher
            entries={entries}
            selected={entry}
            label={label}
            open={scopeOpen}
            setOpen={setScopeOpen}
            buttonRef={scopeButton}
            onChoose={(workspaceId) => guard.request({ kind: "scope", workspaceId })}
          />
          <ul className="settings-nav">{pages.map((id) => navItem(id))}</ul>
          <p className="settings-group">
            {t("ws.settings.device")} <small>{t("ws.settings.allSpaces")}</small>
          </p>
          <ul className="settings-nav">
            {navItem("appearance")}
            {navItem("updates", update !== null && hasUpdateToShow(update))}
          </ul>
        </nav>
        <footer className="settings-footer">
          <ProductMark size={18} />
          <span>Tavo {device.info?.desktop ?? ""}</span>
          <small>{t("ws.settings.savedHere")}</small>
        </footer>
      </div>
      <div ref={pageArea} className="settings-page" inert={pending !== null}>
        <p className="settings-path">{heading.join(" / ")}</p>
        <h2 className="settings-page-title">{t(PAGE_TABLE[page].name)}</h2>
        <span className="settings-chip">
          {device_ ? `${t("ws.settings.device")} · ${t("ws.settings.allSpaces")}` : t("ws.settings.currentOnly")}
        </span>
        <p className="settings-detail">{t(PAGE_TABLE[page].detail)}</p>
        {view.error && <ErrorCallout error={view.error} detail={view.errorTechnicalDetail} className="settings-alert" />}
        {notice && (
          <p className="settings-alert" role="status">
            {t(notice)}
          </p>
        )}
        {content}
      </div>
      {pending && (
        <DiscardConfirmation
          onKeep={guard.cancel}
          onLeave={() => {
            if (guard.confirm() === "stale") setNotice("ws.settings.discard.stale");
          }}
        />
      )}
    </div>
  );
}
