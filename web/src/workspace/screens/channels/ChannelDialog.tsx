// Creating a group, editing its name and members, or explaining that
// inviting other people comes later.

import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { ModalDialog } from "../../../ui/dialog/ModalDialog";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import type { ChannelModel } from "../../model/channels/ChannelModel";
import { MAX_CHANNEL_NAME_LENGTH } from "../../model/channels/channelIds";
import { isActiveState, type ChannelViewState } from "../../model/channels/channelViewState";
import { matchesSearch, type ChannelColleague } from "./colleagues";
import { MemberSearch } from "./MemberSearch";
import { useT } from "../../../i18n/TranslationContext";

export type ChannelDialogMode = "create" | "members" | "invite";

export interface ChannelDialogProps {
  readonly mode: ChannelDialogMode;
  readonly view: ChannelViewState;
  readonly model: ChannelModel;
  readonly colleagues: readonly ChannelColleague[];
  readonly onClose: () => void;
  readonly onCreated: (channelId: string) => void;
}

export function ChannelDialog({ mode, view, model, colleagues, onClose, onCreated }: ChannelDialogProps) {
  const { t } = useT();
  const current = mode === "members" ? view.channel?.channel : undefined;
  const [name, setName] = useState(current?.name ?? "");
  const [members, setMembers] = useState<readonly string[]>(current?.memberIds ?? []);
  const [search, setSearch] = useState("");
  const nameField = useRef<HTMLInputElement>(null);

  // After the dialog frame has placed focus: the name comes first.
  useEffect(() => {
    nameField.current?.focus();
  }, []);

  const disabled =
    view.saving ||
    (mode === "members" && (view.autonomySaving || view.autonomyUnknown || isActiveState(view.channel))) ||
    (mode === "create" && view.creationUnknown);
  const matching = colleagues.filter((colleague) => matchesSearch(colleague, search));
  const canSubmit = !disabled && name.trim() !== "";

  const submit = async () => {
    if (!canSubmit) return;
    if (mode === "create") {
      const created = await model.create(name, members);
      if (created !== null) onCreated(created);
    } else if (await model.updateMembers(name, members)) {
      onClose();
    }
  };
  const verify = async () => {
    const created = await model.verifyCreation();
    if (created !== null) onCreated(created);
  };
  const onNameKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void submit();
  };
  const toggle = (agentId: string, on: boolean) =>
    setMembers((chosen) => (on ? [...chosen.filter((id) => id !== agentId), agentId] : chosen.filter((id) => id !== agentId)));

  const title = mode === "create" ? "ws.channels.new" : mode === "members" ? "ws.channels.members" : "ws.channels.inviteTitle";
  return (
    <ModalDialog title={t(title)} onClose={onClose} className="channel-dialog">
      <button type="button" className="channel-button channel-dialog-close" aria-label={t("ws.close")} onClick={onClose}>
        ×
      </button>
      <p className="channel-hint">{t(mode === "invite" ? "ws.channels.inviteBody" : "ws.channels.createBody")}</p>
      {mode !== "invite" && (
        <>
          <label className="channel-field">
            <span>{t("ws.channels.name")}</span>
            <input
              ref={nameField}
              className="channel-input"
              value={name}
              maxLength={MAX_CHANNEL_NAME_LENGTH}
              placeholder={t("ws.channels.namePlaceholder")}
              disabled={disabled}
              onChange={(event) => setName(event.target.value)}
              onKeyDown={onNameKey}
            />
          </label>
          <fieldset className="channel-member-picker" disabled={disabled}>
            <legend>{t("ws.channels.selectMembers")}</legend>
            {colleagues.length === 0 ? (
              <p className="channel-hint">{t("ws.channels.noColleagues")}</p>
            ) : (
              <>
                <MemberSearch value={search} onChange={setSearch} />
                <div className="channel-responder-actions">
                  <span className="channel-hint">
                    {members.length === 1 ? t("ws.channels.memberOne") : t("ws.channels.memberCount", { n: members.length })}
                  </span>
                  <button
                    type="button"
                    className="channel-button"
                    onClick={() => setMembers(colleagues.filter((c) => c.state !== "archived").map((c) => c.agentId))}
                  >
                    {t("ws.channels.all")}
                  </button>
                  <button type="button" className="channel-button" onClick={() => setMembers([])}>
                    {t("ws.channels.none")}
                  </button>
                </div>
                {matching.length === 0 ? (
                  <p className="channel-hint">{t("ws.search.empty")}</p>
                ) : (
                  <ul className="channel-checklist">
                    {matching.map((colleague) => {
                      const archived = colleague.state === "archived";
                      const checked = members.includes(colleague.agentId);
                      return (
                        <li key={colleague.agentId}>
                          <label>
                            <input
                              type="checkbox"
                              checked={checked}
                              disabled={archived && !checked}
                              onChange={(event) => toggle(colleague.agentId, event.target.checked)}
                            />
                            <AgentPortrait agentRef={colleague.agentId} name={colleague.identity.displayName} size="small" />
                            <span>{colleague.identity.displayName}</span>
                            <span className="channel-hint">
                              {archived ? t("ws.channels.archivedMember") : colleague.identity.title || t("ws.role.colleague")}
                            </span>
                          </label>
                        </li>
                      );
                    })}
                  </ul>
                )}
              </>
            )}
          </fieldset>
          {view.error && (
            <p className="channel-error" role="alert">
              {t(view.error)}
            </p>
          )}
          <footer className="channel-dialog-footer">
            {mode === "create" && view.creationUnknown ? (
              <button type="button" className="channel-button channel-button-primary" onClick={() => void verify()}>
                {t("ws.composer.verify")}
              </button>
            ) : (
              <button type="button" className="channel-button channel-button-primary" disabled={!canSubmit} onClick={() => void submit()}>
                {t(mode === "create" ? "ws.channels.new" : "ws.channels.save")}
              </button>
            )}
            <p className="channel-hint">{t("ws.channels.localNote")}</p>
          </footer>
        </>
      )}
    </ModalDialog>
  );
}
