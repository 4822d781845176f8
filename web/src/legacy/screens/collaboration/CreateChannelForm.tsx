// "New channel" for owners and admins: one creation at a time, retried with
// its own request identity while its outcome is open.

import { useId } from "react";
import { MAX_CHANNEL_NAME_LENGTH, MAX_SLUG_LENGTH, isValidChannelInput } from "../../model/collaboration/collaborationLimits";
import { errorText } from "./collaborationTexts";
import type { CollaborationParts } from "./collaborationView";

export interface CreateChannelFormProps extends CollaborationParts {
  readonly slug: string;
  readonly name: string;
  readonly onSlug: (slug: string) => void;
  readonly onName: (name: string) => void;
}

export function CreateChannelForm({ view, model, texts, locale, slug, name, onSlug, onName }: CreateChannelFormProps) {
  const id = useId();
  const creation = view.creation;
  return (
    <form
      className="collab-create"
      aria-labelledby={`${id}-title`}
      onSubmit={(event) => {
        event.preventDefault();
        void model.createChannel(slug, name);
      }}
    >
      <strong id={`${id}-title`}>{texts.newChannel}</strong>
      <label className="collab-field">
        <span>{texts.channelName}</span>
        <input value={creation ? creation.displayName : name} maxLength={MAX_CHANNEL_NAME_LENGTH} placeholder={texts.channelNamePlaceholder} disabled={creation !== null} onChange={(event) => onName(event.target.value)} />
      </label>
      <label className="collab-field">
        <span>{texts.slug}</span>
        <input value={creation ? creation.slug : slug} maxLength={MAX_SLUG_LENGTH} placeholder={texts.slugPlaceholder} disabled={creation !== null} onChange={(event) => onSlug(event.target.value)} />
      </label>
      {creation ? (
        <div className="collab-row">
          <span role="status">{creation.state === "sending" ? texts.creating : errorText(creation.code, locale)}</span>
          <button type="button" className="ui-button" disabled={creation.state === "sending"} onClick={() => void model.createChannel("", "", true)}>
            {texts.retrySame}
          </button>
        </div>
      ) : (
        <button type="submit" className="ui-button ui-button-primary" disabled={!isValidChannelInput(slug, name)}>
          {texts.createChannel}
        </button>
      )}
    </form>
  );
}
