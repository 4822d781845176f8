// The conversation's coding link: what it is linked to, and the picker that
// changes it.

import { lazy, Suspense, useEffect, useState } from "react";
import type { EngineClient } from "../../../engine";
import { CodingLinkModel, linkOffered } from "../../../model/external/link/CodingLinkModel";
import { LINK_TEXTS } from "../../../model/external/link/linkTexts";
import type { WindowLocale } from "../../../model/window/LegacyWindowModel";
import { useStore } from "../../conversation/useStore";
import "../external.css";

const CodingSessionPicker = lazy(() => import("./CodingSessionPicker"));

export interface CodingLinkButtonProps {
  readonly client: EngineClient;
  readonly sessionId: string;
  readonly personal: boolean;
  readonly disabled: boolean;
  readonly busy: boolean;
  readonly locale: WindowLocale;
}

export function CodingLinkButton(props: CodingLinkButtonProps) {
  if (!linkOffered(props.client, props.personal)) return null;
  return <LinkTrigger {...props} />;
}

function LinkTrigger({ client, sessionId, disabled, busy, locale }: CodingLinkButtonProps) {
  const texts = LINK_TEXTS[locale];
  const [model] = useState(() => new CodingLinkModel(client, sessionId, texts.timedOut));
  const [open, setOpen] = useState(false);
  const state = useStore(model);
  useEffect(() => {
    if (disabled) return;
    model.start();
    return () => model.stop();
  }, [model, disabled]);
  const link = state.view.link;
  return (
    <span className="external-link">
      <button
        type="button"
        className="ui-button"
        disabled={disabled || state.reading}
        title={link ? `${link.sourceId} · ${link.title}` : undefined}
        onClick={() => setOpen(true)}
      >
        {link ? (
          <>
            ↗ {link.title} <span className="external-link-dot" aria-label={texts.selected} data-available={state.view.available} />
          </>
        ) : (
          <>&gt;_ {texts.connect}</>
        )}
      </button>
      {state.readFailed ? <small className="external-error">{texts.readFailed}</small> : null}
      {open ? (
        <Suspense fallback={<small role="status">{texts.opening}</small>}>
          <CodingSessionPicker client={client} link={model} busy={busy} locale={locale} onClose={() => setOpen(false)} />
        </Suspense>
      ) : null}
    </span>
  );
}
