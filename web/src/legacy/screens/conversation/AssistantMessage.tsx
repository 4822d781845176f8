// One reply: Markdown, the receipt folded under "Technical details", and a
// button that copies the raw reply.

import { memo, useEffect, useState, type ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { copyText } from "../../../ui/markdown/copyText";
import { MarkdownMessage } from "../../../ui/markdown/MarkdownMessage";
import { splitTechnicalReceipt } from "../../model/transcript/technicalReceipt";

const FEEDBACK_MS = 1_600;

export const initials = (name: string): string => Array.from(name).slice(0, 2).join("").toUpperCase();

// `portrait` is the agent's own, so a reply wears the colours the header and the directory show.
function AssistantMessageView({ text, name, portrait }: { readonly text: string; readonly name: string; readonly portrait?: ReactNode }) {
  const { t, locale } = useT();
  const [copied, setCopied] = useState<"idle" | "done" | "failed">("idle");
  const { visible, technical } = splitTechnicalReceipt(text);
  useEffect(() => setCopied("idle"), [text]);
  useEffect(() => {
    if (copied === "idle") return;
    const timer = window.setTimeout(() => setCopied("idle"), FEEDBACK_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);
  const labels = { copyCodeLabel: t("copyCode"), copiedLabel: t("taskCopied"), copyFailedLabel: t("copyFailed"), locale };
  return (
    <article className="legacy-reply">
      <header className="legacy-reply-head">
        {portrait ?? (
          <span className="legacy-initials" aria-hidden="true">
            {initials(name)}
          </span>
        )}
        <strong>{name}</strong>
      </header>
      <MarkdownMessage text={visible} {...labels} />
      {technical ? (
        <details className="legacy-fold">
          <summary>{t("technicalDetails")}</summary>
          <MarkdownMessage text={technical} {...labels} />
        </details>
      ) : null}
      <button type="button" className="legacy-link-button" onClick={() => void copyText(text).then((ok) => setCopied(ok ? "done" : "failed"))}>
        {copied === "done" ? t("taskCopied") : copied === "failed" ? t("copyFailed") : t("copyResponse")}
      </button>
    </article>
  );
}

export const AssistantMessage = memo(AssistantMessageView);
