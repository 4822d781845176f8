// The lines under the header: the lost-connection banner, the model's error
// and sync notice, and the selected colleague's quota notice.

import type { WorkspaceModelView } from "../../model/modelView";
import { ErrorCallout } from "../../../ui/notice/ErrorCallout";
import { noticeText } from "../../../ui/notice/noticeText";
import { usageNotice } from "./usageNotice";
import { useT } from "../../../i18n/TranslationContext";

export interface MainNoticesProps {
  readonly view: WorkspaceModelView;
  readonly disconnected: boolean;
  readonly onReconnect: () => void;
  readonly showUsage: boolean;
}

export function MainNotices({ view, disconnected, onReconnect, showUsage }: MainNoticesProps) {
  const { t, phrase, locale } = useT();
  const usage = showUsage ? usageNotice(view.workspace, view.agentId, Date.now()) : null;
  return (
    <>
      {disconnected && (
        <div className="main-banner main-banner-offline" role="alert">
          <span>{phrase("offline")}</span>
          <button type="button" className="main-button" onClick={onReconnect}>
            {phrase("retryNow")}
          </button>
        </div>
      )}
      {view.error && <ErrorCallout error={view.error} detail={view.errorTechnicalDetail} />}
      {view.syncNotice && (
        <div className="main-banner main-banner-sync" role="status">
          {noticeText(view.syncNotice, t, locale)}
        </div>
      )}
      {usage && (
        <div className="main-banner main-banner-usage" role="status">
          {usage.key === "ws.usage.limitNoticeReset"
            ? t(usage.key, { time: usage.resetAt.toLocaleString(locale) })
            : t(usage.key)}
        </div>
      )}
    </>
  );
}
