// The network proxy of newly started runtime processes in this workspace.
// The address is checked before it is sent; a save whose outcome is open
// keeps the form disabled until the saved settings are read again.

import { useCallback, useEffect, useRef, useState } from "react";
import { proxyOrigin, type RuntimeProxySettings } from "../../../core/runtimeRecords";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { noticeText } from "../../../../ui/notice/noticeText";
import { failureNotice } from "../shared/failureNotice";
import { useT } from "../../../../i18n/TranslationContext";

export interface RuntimeProxyFormProps {
  readonly model: WorkspaceModel;
  readonly workspaceId: string;
  readonly generation: string;
  readonly onDirty: (dirty: boolean) => void;
}

export const PROXY_MAX = 2048;

// The origin to send (null for none), or undefined when the address is refused.
export function checkedProxy(text: string): string | null | undefined {
  try {
    return proxyOrigin(text);
  } catch {
    return undefined;
  }
}

export function RuntimeProxyForm({ model, workspaceId, generation, onDirty }: RuntimeProxyFormProps) {
  const { t, locale } = useT();
  const [settings, setSettings] = useState<RuntimeProxySettings | null>(null);
  const [text, setText] = useState("");
  const [busy, setBusy] = useState<"loading" | "saving" | null>(null);
  const [unconfirmed, setUnconfirmed] = useState(false);
  const [notice, setNotice] = useState<{ key: string; saved: boolean } | null>(null);
  const serial = useRef(0);

  const saved = settings?.proxyUrl ?? "";
  const load = useCallback(async () => {
    const mine = ++serial.current;
    setBusy("loading");
    try {
      const loaded = await model.runtimeProxy(workspaceId, generation);
      if (mine !== serial.current) return;
      setSettings(loaded);
      setText(loaded.proxyUrl ?? "");
      setUnconfirmed(false);
      setNotice(null);
      onDirty(false);
    } catch {
      if (mine === serial.current) setNotice({ key: "ws.runtimeProxy.loadFailed", saved: false });
    } finally {
      if (mine === serial.current) setBusy(null);
    }
  }, [model, workspaceId, generation, onDirty]);

  useEffect(() => {
    void load();
    return () => {
      serial.current += 1;
      onDirty(false);
    };
  }, [load, onDirty]);

  const save = async (value: string) => {
    if (!settings || busy) return;
    const origin = checkedProxy(value);
    if (origin === undefined) {
      setNotice({ key: "ws.runtimeProxy.invalid", saved: false });
      return;
    }
    const mine = ++serial.current;
    setBusy("saving");
    setNotice(null);
    try {
      const answer = await model.saveRuntimeProxy(origin ?? "", settings.revision, workspaceId, generation);
      if (mine !== serial.current) return;
      setSettings(answer);
      setText(answer.proxyUrl ?? "");
      onDirty(false);
      setNotice({ key: "ws.runtimeProxy.saved", saved: true });
    } catch (failure) {
      if (mine !== serial.current) return;
      const key = failureNotice(failure, "ws.runtimeProxy.saveUnknown");
      // Only an open outcome locks the form; a refusal changed nothing.
      if (key === "ws.runtimeProxy.saveUnknown") setUnconfirmed(true);
      setNotice({ key, saved: false });
    } finally {
      if (mine === serial.current) setBusy(null);
    }
  };

  const disabled = busy !== null || unconfirmed || !settings || settings.readOnly;
  return (
    <section className="settings-card-block" aria-label={t("ws.runtimeProxy.title")}>
      <h4>{t("ws.runtimeProxy.title")}</h4>
      <p className="settings-note">{t("ws.runtimeProxy.note")}</p>
      <label className="settings-form">
        {t("ws.runtimeProxy.address")}
        <input
          type="url"
          value={text}
          maxLength={PROXY_MAX}
          placeholder="http://127.0.0.1:18888"
          disabled={disabled}
          spellCheck={false}
          onChange={(event) => {
            setText(event.target.value);
            setNotice(null);
            onDirty(event.target.value !== saved);
          }}
        />
      </label>
      <p className="settings-note">{t("ws.runtimeProxy.inherit")}</p>
      <p className="settings-note">{t("ws.runtimeProxy.route")}</p>
      {settings?.readOnly && <p className="settings-alert">{t("ws.runtimeProxy.readOnly")}</p>}
      {notice && (
        <p className={notice.saved ? "settings-success" : "settings-alert"} role={notice.saved ? "status" : "alert"}>
          {noticeText(notice.key, t, locale)}
        </p>
      )}
      <div className="settings-actions">
        <button type="button" className="ui-button" disabled={busy !== null} onClick={() => void load()}>
          {t("ws.runtimeProxy.reload")}
        </button>
        <button type="button" className="ui-button" disabled={disabled || (saved === "" && text === "")} onClick={() => void save("")}>
          {t("ws.runtimeProxy.clear")}
        </button>
        <button type="button" className="ui-button ui-button-primary" disabled={disabled} onClick={() => void save(text)}>
          {t(busy === "saving" ? "ws.runtimeProxy.saving" : "ws.runtimeProxy.save")}
        </button>
      </div>
    </section>
  );
}
