// The message just sent, shown until the conversation's history holds it.

import { useSyncExternalStore } from "react";
import type { ConversationModel } from "../shared/conversationModel";
import { useT } from "../../../i18n/TranslationContext";

export function SendingMessage({ model }: { model: ConversationModel }) {
  const { t } = useT();
  // The optimistic text follows the wait entry, so it is read with its subscription.
  useSyncExternalStore(model.subscribe, model.getSnapshot);
  useSyncExternalStore(model.subscribeWaitTiming, model.getWaitTimingSnapshot);
  const text = model.getOptimisticMessage();
  if (text === null) return null;
  return (
    <div className="transcript-row transcript-user transcript-sending">
      <div className="transcript-bubble transcript-bubble-user">{text}</div>
      <span className="transcript-time">{t("ws.wait.sending")}</span>
    </div>
  );
}
