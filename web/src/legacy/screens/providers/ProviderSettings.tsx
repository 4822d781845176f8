// The "Models & connections" page: where new sessions' route comes from, the
// personal and enterprise connections, and the vision-first image route.

import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import type { EngineClient } from "../../engine";
import { openEnrollment } from "../../model/providers/enterpriseActions";
import { loadPage } from "../../model/providers/loading";
import { openAddForm } from "../../model/providers/personalActions";
import { ProviderPageStore, type PageMessage, type ProviderHost } from "../../model/providers/ProviderSettingsModel";
import type { ProviderSettingsRecord } from "../../model/providers/providerRecords";
import type { FocusConnection } from "../../model/providers/selection";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { AddConnectionForm } from "./AddConnectionForm";
import { ConnectionDetail } from "./ConnectionDetail";
import { EnterpriseGroup, PersonalGroup } from "./ConnectionLists";
import { EnrollmentForm } from "./EnrollmentForm";
import { EnterpriseDetail } from "./EnterpriseDetail";
import type { PageProps } from "./pageProps";
import { PresetForm } from "./PresetForm";
import { RouteBanners, RouteLine, type RestartProps } from "./RouteBanners";
import { pageTexts, type PageText } from "./texts";
import { VisionBlock } from "./VisionBlock";
import "./providers.css";

export interface ProviderSettingsProps extends Partial<RestartProps> {
  readonly client: EngineClient | null;
  readonly cwd?: string;
  readonly locale: WindowLocale;
  readonly onSaved: (settings: ProviderSettingsRecord) => void;
  readonly onOrganizationActivated: (id: string) => void;
  readonly runRouteMutation: <T>(operation: () => Promise<T>) => Promise<T>;
  readonly scope?: "global" | "workspace";
  readonly focusVisionRequest?: number;
  readonly focusOrganizationEnrollmentRequest?: number;
  readonly focusConnection?: FocusConnection | null;
  // The browser's confirmation for removing an enterprise connection.
  readonly confirm?: (question: string) => boolean;
}

const messageText = (message: PageMessage, t: PageText) => ("text" in message ? message.text : t(message.key, { error: t("connectionFailed"), ...message.vars }));

function pendingKey(props: PageProps): string | null {
  const { phase, personalBusy, organizationBusy, visionBusy } = props.state;
  if (organizationBusy === "unpin-project") return "unpinningProject";
  if (personalBusy.startsWith("test:")) return "testingSaved";
  if (personalBusy === "test-new" || phase === "testing") return "testing";
  if (personalBusy.startsWith("use:")) return "usingPersonal";
  if (personalBusy.startsWith("remove:")) return "removingPersonal";
  if (visionBusy === "test") return null;
  return phase === "saving" || personalBusy || organizationBusy || visionBusy ? "saving" : null;
}

function Detail(props: PageProps & { confirm: (question: string) => boolean; enrollRef: React.RefObject<HTMLFormElement | null> }) {
  const { state, t, store } = props;
  const selection = state.selection;
  const settings = state.settings!;
  const connection = selection?.kind === "connection" ? settings.connections?.find((entry) => entry.id === selection.id) : undefined;
  const enterprise = selection?.kind === "organization" ? state.organizations?.connections.find((entry) => entry.id === selection.id) : undefined;
  if (selection?.kind === "add-personal") return <AddConnectionForm {...props} />;
  if (selection?.kind === "enroll") return <EnrollmentForm {...props} formRef={props.enrollRef} />;
  if (selection?.kind === "provider" && settings.providers.some((entry) => entry.id === selection.id)) return <PresetForm {...props} />;
  if (connection) return <ConnectionDetail {...props} connection={connection} />;
  if (enterprise) return <EnterpriseDetail {...props} connection={enterprise} />;
  if (selection?.kind === "empty-personal") {
    return (
      <div className="provider-detail" data-detail="empty-personal">
        <strong>{t("personalEmpty")}</strong>
        <p className="settings-description">{t("personalEmptyHint")}</p>
        <button type="button" className="ui-button ui-button-primary" onClick={() => openAddForm(store)}>
          {t("addPersonal")}
        </button>
      </div>
    );
  }
  return (
    <div className="provider-detail" data-detail="empty">
      <strong>{t("organizationEmpty")}</strong>
      <p className="settings-description">{t("organizationEmptyHint")}</p>
      {state.organizationsUnsupported ? null : (
        <button type="button" className="ui-button" onClick={() => openEnrollment(store)}>
          {t("addOrganization")}
        </button>
      )}
    </div>
  );
}

function useFocusRequests(store: ProviderPageStore, props: ProviderSettingsProps, loading: boolean, vision: React.RefObject<HTMLElement | null>, enroll: React.RefObject<HTMLFormElement | null>) {
  const { focusVisionRequest = 0, focusOrganizationEnrollmentRequest = 0 } = props;
  const unsupported = store.state.organizationsUnsupported;
  useEffect(() => {
    if (loading || focusVisionRequest === 0 || store.handledVisionRequest === focusVisionRequest || !vision.current) return;
    store.handledVisionRequest = focusVisionRequest;
    vision.current.scrollIntoView?.({ behavior: "smooth", block: "start" });
    const box = vision.current.querySelector<HTMLInputElement>("input[type=checkbox]:not(:disabled)");
    (box ?? vision.current).focus({ preventScroll: true });
  }, [store, loading, focusVisionRequest, vision]);
  useEffect(() => {
    if (loading || unsupported || focusOrganizationEnrollmentRequest === 0 || store.handledEnrollmentRequest === focusOrganizationEnrollmentRequest) return;
    store.handledEnrollmentRequest = focusOrganizationEnrollmentRequest;
    openEnrollment(store);
    const frame = requestAnimationFrame(() => {
      enroll.current?.scrollIntoView?.({ behavior: "smooth", block: "start" });
      enroll.current?.querySelector<HTMLElement>("input:not(:disabled)")?.focus();
    });
    return () => cancelAnimationFrame(frame);
  }, [store, loading, unsupported, focusOrganizationEnrollmentRequest, enroll]);
}

export function ProviderSettings(props: ProviderSettingsProps) {
  const { client, cwd, locale, focusConnection = null } = props;
  const latest = useRef(props);
  latest.current = props;
  const store = useMemo(() => {
    const host = (): ProviderHost => ({
      client: latest.current.client,
      cwd: latest.current.cwd,
      runRouteMutation: (operation) => latest.current.runRouteMutation(operation),
      onSaved: (record) => latest.current.onSaved(record),
      onOrganizationActivated: (id) => latest.current.onOrganizationActivated(id),
    });
    return new ProviderPageStore(host);
  }, []);
  const state = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const t = useMemo(() => pageTexts(locale), [locale]);
  const visionRef = useRef<HTMLElement>(null);
  const enrollRef = useRef<HTMLFormElement>(null);
  const focusKey = focusConnection ? `${focusConnection.profileId}\n${focusConnection.request}` : "";

  useEffect(() => {
    void loadPage(store, latest.current.focusConnection ?? null);
  }, [store, client, cwd, locale, focusKey]);
  // The page keeps nothing once it is gone: late answers are dropped.
  useEffect(() => () => void (store.generation += 1), [store]);
  useFocusRequests(store, props, state.phase === "loading", visionRef, enrollRef);

  const page: PageProps = { store, state, t, locale };
  const confirm = props.confirm ?? ((question: string) => globalThis.confirm(question));
  if (state.providersUnsupported) {
    return (
      <p className="settings-notice settings-tone-warning" role="alert">
        {t("unavailable")}
      </p>
    );
  }
  if (!state.settings) {
    return state.error ? (
      <p className="provider-error" role="alert">
        {messageText(state.error, t)}
      </p>
    ) : (
      <p className="settings-empty" role="status">
        {t("pendingMark")}
      </p>
    );
  }
  const pending = pendingKey(page);
  const idle = state.phase === "idle" && !state.personalBusy && !state.organizationBusy;
  return (
    <div className="provider-settings" aria-label={t("title")}>
      <div className="provider-toolbar">
        <span>{t("choose")}</span>
        <button type="button" className="ui-button" disabled={!idle} onClick={() => void loadPage(store, latest.current.focusConnection ?? null)}>
          {t("refresh")}
        </button>
      </div>
      <RouteLine {...page} scope={props.scope ?? "global"} />
      <RouteBanners {...page} engineNeedsRestart={props.engineNeedsRestart ?? false} engineRestarting={props.engineRestarting ?? false} onRestartEngine={props.onRestartEngine} />
      <VisionBlock {...page} blockRef={visionRef} />
      <div className="provider-columns">
        <div className="provider-lists">
          <PersonalGroup {...page} />
          <EnterpriseGroup {...page} />
        </div>
        <div className="provider-side">
          <Detail {...page} confirm={confirm} enrollRef={enrollRef} />
          {pending ? (
            <p className="provider-pending" role="status">
              {t(pending)}
            </p>
          ) : null}
          {state.success ? (
            <p className="provider-success" role="status">
              {messageText(state.success, t)}
            </p>
          ) : null}
          {state.error ? (
            <p className="provider-error" role="alert">
              <strong>{t("loadFailed")}</strong> {messageText(state.error, t)}
            </p>
          ) : null}
        </div>
      </div>
    </div>
  );
}
