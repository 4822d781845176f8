// The management panel of the shown group: its members. Its proactive
// replies are set in the group's own view.

import { useState } from "react";
import { useChannelView } from "../../model/channels/useChannelView";
import { ChannelDialog } from "../channels/ChannelDialog";
import { channelColleagues } from "../channels/colleagues";
import { useBoundChannels } from "../channels/useBoundChannels";
import { ColleagueAvatar } from "../shared/ColleagueAvatar";
import type { InspectorSlotProps } from "../shared/slotProps";
import { useT } from "../../../i18n/TranslationContext";

export function GroupPanel({ model, view, route, disconnected, onClose }: InspectorSlotProps) {
  const { t, phrase } = useT();
  const channels = useBoundChannels(model, view.workspace);
  const channelView = useChannelView(channels);
  const [membersOpen, setMembersOpen] = useState(false);
  const group = channelView.catalog?.channels.find((channel) => channel.id === route.channelId);
  const agents = view.workspace?.agents ?? [];
  const colleagues = channelColleagues(agents);
  if (!group) return null;
  const count = group.memberIds.length;
  return (
    <section className="inspector" aria-label={t("ws.group.manageAria", { name: group.name })}>
      <header className="inspector-head">
        <h2>
          {group.name} · {phrase("manage")}
        </h2>
        <button type="button" className="inspector-close" aria-label={t("ws.group.close")} onClick={onClose}>
          ×
        </button>
      </header>
      <p className="inspector-identity">
        <strong>{group.name}</strong> <span className="inspector-note">{count === 1 ? phrase("groupMember") : phrase("groupMembers", { n: count })}</span>
      </p>
      <details className="inspector-section" open>
        <summary>{t("ws.group.members")}</summary>
        <ul className="inspector-members">
          {group.memberIds.map((id) => {
            const agent = agents.find((entry) => entry.agentId === id);
            const member = colleagues.find((entry) => entry.agentId === id);
            return (
              <li key={id}>
                <ColleagueAvatar agent={agent} />
                <span>{member?.identity.displayName ?? phrase("colleagues")}</span>
                <span className="inspector-note">{agent?.state === "archived" ? phrase("deleted") : member?.identity.title || phrase("colleagues")}</span>
              </li>
            );
          })}
        </ul>
        <button type="button" className="ui-button" disabled={disconnected} onClick={() => setMembersOpen(true)}>
          {t("ws.group.manageMembers")} ↗
        </button>
      </details>
      {membersOpen && (
        <ChannelDialog
          mode="members"
          view={channelView}
          model={channels}
          colleagues={colleagues.filter((entry) => entry.kind === "colleague")}
          onClose={() => setMembersOpen(false)}
          onCreated={() => setMembersOpen(false)}
        />
      )}
    </section>
  );
}
