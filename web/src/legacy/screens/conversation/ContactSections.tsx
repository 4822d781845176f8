// The contact directory: the main assistant, then the colleagues, each with
// the time and preview of its latest conversation and an unread dot.

import { agentDisplayName, agentSubtitle, isRootAgent } from "../../../ui/portrait/agentNames";
import { AgentPortrait } from "../../../ui/portrait/AgentPortrait";
import type { Contact } from "../../model/agents/contactDirectory";
import { conversationTime } from "../../model/window/conversationList";
import type { SessionRecord } from "../../model/window/engineRecords";
import type { WindowLocale } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { CONVERSATION_TEXTS } from "./conversationTexts";

export interface ContactSectionsProps {
  readonly contacts: readonly Contact<SessionRecord>[];
  readonly locale: WindowLocale;
  readonly unread: ReadonlySet<string>;
  readonly previews: ReadonlyMap<string, string>;
  readonly onOpen: (contact: Contact<SessionRecord>) => void;
  readonly onDetails?: (contact: Contact<SessionRecord>) => void;
}

interface ContactRowProps {
  readonly contact: Contact<SessionRecord>;
  readonly locale: WindowLocale;
  readonly unread: boolean;
  readonly preview: string;
  readonly onOpen: () => void;
  readonly onDetails?: () => void;
}

function ContactRow({ contact, locale, unread, preview, onOpen, onDetails }: ContactRowProps) {
  const texts = localTexts(CONVERSATION_TEXTS, locale);
  const root = isRootAgent(contact.agent);
  const name = agentDisplayName(contact.agent);
  return (
    <li className="legacy-contact" data-agent-ref={contact.agent.ref}>
      <button
        type="button"
        className="legacy-contact-open"
        onClick={onOpen}
        onContextMenu={(event) => {
          if (!onDetails) return;
          event.preventDefault();
          onDetails();
        }}
      >
        <AgentPortrait agentRef={contact.agent.ref} name={name} identity={contact.agent.identity} systemRole={contact.agent.systemRole} size={root ? "large" : "medium"} />
        <span className="legacy-contact-text">
          <span className="legacy-contact-name">
            <strong>{name}</strong>
            {root ? <span className="legacy-badge">{texts.mainBadge}</span> : null}
            <time>{contact.latest ? conversationTime(contact.latest.updatedAt) : ""}</time>
          </span>
          <span className="legacy-contact-preview">
            {unread ? <span className="legacy-rail-dot" title={texts.newMessages} aria-label={texts.newMessages} /> : null}
            {preview || agentSubtitle(contact.agent)}
          </span>
        </span>
      </button>
      {onDetails ? (
        <button type="button" className="legacy-contact-more" title={`${name} · ${texts.details}`} aria-label={`${name} · ${texts.details}`} onClick={onDetails}>
          ···
        </button>
      ) : null}
    </li>
  );
}

export function ContactSections({ contacts, locale, unread, previews, onOpen, onDetails }: ContactSectionsProps) {
  const texts = localTexts(CONVERSATION_TEXTS, locale);
  const sections = [
    { title: texts.mainAssistant, members: contacts.filter((contact) => isRootAgent(contact.agent)) },
    { title: texts.colleagues, members: contacts.filter((contact) => !isRootAgent(contact.agent)) },
  ];
  return (
    <div className="legacy-contacts">
      {sections.map((section) =>
        section.members.length === 0 ? null : (
          <section key={section.title} aria-label={section.title}>
            <h3>{section.title}</h3>
            <ul>
              {section.members.map((contact) => (
                <ContactRow
                  key={contact.agent.ref}
                  contact={contact}
                  locale={locale}
                  unread={contact.conversations.some((conversation) => unread.has(conversation.id))}
                  preview={contact.latest ? (previews.get(contact.latest.id) ?? "") : ""}
                  onOpen={() => onOpen(contact)}
                  onDetails={onDetails ? () => onDetails(contact) : undefined}
                />
              ))}
            </ul>
          </section>
        ),
      )}
    </div>
  );
}
