// What the last conversation action or Space switch could not do.

import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "./conversationTexts";
import { useStore } from "./useStore";

export function ConversationErrorLine({ models, locale }: { readonly models: ConversationModels; readonly locale: WindowLocale }) {
  const { errorText } = useStore(models.conversations);
  if (!errorText) return null;
  return (
    <div className="legacy-error-line" role="alert" data-conversation-error>
      <span>{errorText}</span>
      <button type="button" className="ui-button" onClick={() => models.conversations.setError("")}>
        {localTexts(CONVERSATION_TEXTS, locale).dismissError}
      </button>
    </div>
  );
}
