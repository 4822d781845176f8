// Hiring a colleague, custom or from a talent blueprint: a username, a public
// profile, a private brief and the runtime it runs on.

import { useState, type ReactNode } from "react";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import type { AgentHandlers } from "../../model/agents/agentHandlers";
import { canHire, defaultRuntime, hireRequest, portraitRef, previewName, usernameSlug, type HireForm } from "../../model/agents/hiring";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { pickLocalized } from "../../model/talent/talent-blueprint";
import { blueprintHireForm } from "../../model/agents/talentHiring";
import { BLUEPRINT_HIRE_TEXTS } from "./blueprintHireTexts";
import { HIRE_TEXTS } from "./hireTexts";
import { useStore } from "./useStore";

const DEFAULT_ACCENT = "#4f9c8f";
const HEX_COLOUR = /^#[0-9a-f]{6}$/i;

function Field({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <label className="legacy-field">
      <span>{label}</span>
      {children}
    </label>
  );
}

export interface HireAgentDialogProps {
  readonly agents: AgentHandlers;
  readonly locale: WindowLocale;
  // The engine can verify blueprints, so the market may be offered.
  readonly marketSupported: boolean;
}

export function HireAgentDialog({ agents, locale, marketSupported }: HireAgentDialogProps) {
  const texts = localTexts(HIRE_TEXTS, locale);
  const blueprintTexts = localTexts(BLUEPRINT_HIRE_TEXTS, locale);
  const { hire, catalog } = useStore(agents);
  const options = catalog?.runtimeOptions ?? [];
  const blueprint = hire.blueprint;
  const [form, setForm] = useState<HireForm>(() => blueprint ? blueprintHireForm(blueprint, locale, defaultRuntime(options)) : ({
    username: "",
    displayName: "",
    title: "",
    bio: "",
    traits: "",
    emoji: "✦",
    character: "specialist",
    accent: DEFAULT_ACCENT,
    brief: "",
    runtimeId: defaultRuntime(options),
  }));
  const heading = blueprint ? `${blueprintTexts.onboard}${pickLocalized(blueprint.name, locale)}` : texts.heading;
  const set = (key: keyof HireForm) => (event: { target: { value: string } }) => setForm({ ...form, [key]: event.target.value });
  const slug = usernameSlug(form.username);
  const close = () => agents.closeHire();
  return (
    <div className="legacy-dialog-backdrop" onClick={(event) => event.target === event.currentTarget && close()}>
      <form
        className="legacy-dialog legacy-hire"
        role="dialog"
        aria-label={heading}
        onKeyDown={(event) => {
          if (event.key !== "Escape") return;
          // The market underneath must not take the same key.
          event.stopPropagation();
          close();
        }}
        onSubmit={(event) => {
          event.preventDefault();
          if (canHire(form, options, hire.saving)) void agents.hireAgent(hireRequest(form, options));
        }}
      >
        <small>{blueprint ? blueprintTexts.eyebrow : texts.eyebrow}</small>
        <h2>{heading}</h2>
        <p>{blueprint ? blueprintTexts.lead : texts.lead}</p>
        {blueprint ? (
          <p className="legacy-hire-blueprint">
            <strong>{blueprintTexts.versioned}</strong> {blueprint.id} · v{blueprint.version} · MIT <small>{blueprintTexts.noGrants}</small>
          </p>
        ) : marketSupported ? (
          <button type="button" className="legacy-link" onClick={() => agents.openTalentMarket()}>
            {blueprintTexts.inspiration}
          </button>
        ) : null}
        <AgentPortrait agentRef={portraitRef(slug)} name={previewName(form.displayName, slug, "New Agent")} identity={form.avatar ? { avatar: form.avatar } : undefined} size="large" />
        <Field label={texts.username}>
          <input name="username" autoFocus maxLength={64} placeholder="product-designer" value={form.username} onChange={set("username")} />
        </Field>
        <small>{texts.savedAs.replace("{slug}", slug || "…")}</small>
        <Field label={texts.displayName}>
          <input name="displayName" maxLength={64} value={form.displayName} onChange={set("displayName")} />
        </Field>
        <Field label={texts.title}>
          <input name="title" maxLength={80} value={form.title} onChange={set("title")} />
        </Field>
        <Field label={texts.bio}>
          <textarea name="bio" maxLength={220} value={form.bio} onChange={set("bio")} />
        </Field>
        <Field label={texts.traits}>
          <input name="traits" value={form.traits} onChange={set("traits")} />
        </Field>
        <Field label={texts.emoji}>
          <input name="emoji" maxLength={24} value={form.emoji} onChange={set("emoji")} />
        </Field>
        <Field label={texts.character}>
          <input name="character" maxLength={32} value={form.character} onChange={set("character")} />
        </Field>
        <Field label={texts.accent}>
          <span className="legacy-accent">
            <input type="color" value={HEX_COLOUR.test(form.accent) ? form.accent : DEFAULT_ACCENT} onChange={set("accent")} />
            <input name="accent" maxLength={7} value={form.accent} onChange={set("accent")} />
          </span>
        </Field>
        <Field label={texts.brief}>
          <textarea name="brief" maxLength={16_000} value={form.brief} onChange={set("brief")} />
        </Field>
        <small>{texts.briefHint}</small>
        {options.length > 0 ? (
          <Field label={texts.runtime}>
            <select name="runtimeId" value={form.runtimeId ?? ""} onChange={set("runtimeId")}>
              {form.runtimeId ? null : <option value="">{texts.noRuntime}</option>}
              {options.map((option) => (
                <option key={option.id} value={option.id} disabled={!option.available}>
                  {option.id}
                  {option.available ? "" : texts.unavailable}
                  {option.id === "pi" ? texts.recommended : ""}
                </option>
              ))}
            </select>
          </Field>
        ) : null}
        <small>{texts.runtimeNote}</small>
        {hire.error ? (
          <p className="legacy-dialog-error" role="alert">
            {hire.error}
          </p>
        ) : null}
        <footer>
          <button type="button" className="ui-button" disabled={hire.saving} onClick={close}>
            {texts.cancel}
          </button>
          <button type="submit" className="ui-button" disabled={!canHire(form, options, hire.saving)}>
            {hire.saving ? texts.hiring : texts.hire}
          </button>
        </footer>
      </form>
    </div>
  );
}
