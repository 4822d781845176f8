// "Command-line Tavo": the managed copy's state and install button, and the
// check of which `tavo` a fresh login shell runs.

import { useEffect, useState } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { copyText } from "../../../ui/markdown/copyText";
import { SHIPPED_ENGINE_VERSION } from "../../model/lifecycle/versions";
import { cliBadge, cliNotices, installDisabled, installLabelKey, pathLine, terminalBadge } from "../../model/settings/commandLineTool";
import { TerminalCheck } from "../../model/settings/TerminalCheck";
import type { CommandLineToolView } from "../../model/window/connection";
import { useStore } from "../conversation/useStore";
import { SettingsBadge, SettingsCard, SettingsItem, SettingsNotice } from "./SettingsLayout";

const DEFAULT_PATH = "~/.tavo/bin/tavo";
const COPY_LABELS = { ready: "cliTerminalCopyCommand", copied: "cliTerminalCommandCopied", failed: "cliTerminalCopyFailed" } as const;

function CommandLineToolSettings({ cli }: { readonly cli: CommandLineToolView }) {
  const { t } = useT();
  const [check] = useState(() => new TerminalCheck({ inspectCli: cli.inspect, inspectTerminal: cli.inspectTerminal, onStatus: cli.replaceStatus, copy: copyText }));
  const view = useStore(check);
  const { status } = cli;
  const { path, current, managed } = status ?? {};
  useEffect(() => {
    check.activate();
    return () => check.dispose();
  }, [check]);
  useEffect(() => {
    void check.run();
  }, [check, path, current, managed]);
  const badge = terminalBadge(view, status, t);
  const line = pathLine(status);
  const terminal = view.terminal;
  return (
    <>
      <SettingsItem title={t("cliTerminalTitle")} hint={t(terminal?.pathSource === "desktopEnvironment" ? "cliTerminalEnvironmentHint" : "cliTerminalHint")}>
        <SettingsBadge tone={badge.tone}>{badge.text}</SettingsBadge>
        <button type="button" className="ui-button" disabled={view.checking} onClick={() => void check.run()}>
          {t("cliTerminalRecheck")}
        </button>
      </SettingsItem>
      {terminal?.path ? (
        <SettingsItem title={t("cliTerminalPath")}>
          <code className="settings-code">{terminal.path}</code>
        </SettingsItem>
      ) : null}
      {terminal && !terminal.usesManagedCli && !view.checking ? (
        <SettingsNotice
          tone="warning"
          title={t(terminal.path ? "cliTerminalShadowedTitle" : "cliTerminalMissingTitle")}
          body={line ? `${t("cliTerminalPathHint")} ${t("cliTerminalCommandHint")}` : t("cliTerminalPathHint")}
          actions={
            line ? (
              <>
                <code className="settings-code settings-path-line">{line}</code>
                <button type="button" className="ui-button ui-button-compact" onClick={() => void check.copy(line)}>
                  {t(COPY_LABELS[view.copyState])}
                </button>
              </>
            ) : null
          }
        />
      ) : null}
    </>
  );
}

export function CommandLineToolCard({ cli }: { readonly cli: CommandLineToolView }) {
  const { t } = useT();
  const { status } = cli;
  const badge = cliBadge(status);
  return (
    <SettingsCard
      title={t("cliTitle")}
      description={t("cliDescription")}
      aside={badge ? <SettingsBadge tone={badge.tone}>{t(badge.key)}</SettingsBadge> : null}
    >
      <SettingsItem title={t("cliBundledVersion")} hint={t("cliBundledVersionHint")}>
        <SettingsBadge>{status?.bundledVersion ?? SHIPPED_ENGINE_VERSION}</SettingsBadge>
        <button type="button" className="ui-button ui-button-primary" disabled={installDisabled(status, cli.installing)} onClick={cli.install}>
          {t(installLabelKey(status, cli.installing))}
        </button>
      </SettingsItem>
      <SettingsItem title={t("cliInstallPath")} hint={t("cliInstallPathHint")}>
        <code className="settings-code">{status?.path ?? DEFAULT_PATH}</code>
      </SettingsItem>
      <CommandLineToolSettings cli={cli} />
      {cliNotices(status, cli.message, cli.tone).map((notice) => (
        <SettingsNotice
          key={notice.titleKey ?? "message"}
          tone={notice.tone}
          title={notice.title ?? t(notice.titleKey ?? "")}
          body={notice.bodyKey ? t(notice.bodyKey) : undefined}
        />
      ))}
    </SettingsCard>
  );
}
