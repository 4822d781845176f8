// The runtime menu's engine actions for the selected conversation: its
// permission mode, and copying it onto another connection with its unsent
// draft while the original stays as it was.

import { isObject } from "../../../lib/json";
import { isCompanyAccessFailure } from "../conversations/companyAccess";
import { CONVERSATION_TEXTS } from "../conversations/conversationTexts";
import {
  organizationCopyConfirmation,
  organizationCopyRefusal,
  personalCopyConfirmation,
  personalCopyRefusal,
  type CompanySpacePolicy,
  type CopyRefusal,
} from "./copyRules";
import { copyText } from "./copyTexts";
import { organizationSpace, type OrganizationRoute, type ProviderConnection } from "./routeLabels";
import { runtimeText, type Locale } from "./runtimeTexts";

export type ApprovalMode = "suggest" | "auto-edit" | "full-auto";

export interface RuntimeClient {
  setSessionApproval(sessionId: string, approval: ApprovalMode): Promise<unknown>;
  forkSession(
    sessionId: string,
    target: { targetProfileId?: string; targetModel?: string; targetSpaceId?: string; transferHistory?: boolean },
  ): Promise<unknown>;
  useOrganizationConnection(id: string, cwd?: string): Promise<unknown>;
  useProviderConnection(id: string, cwd?: string): Promise<unknown>;
  listProviderSettings(cwd?: string): Promise<unknown>;
}

export interface SelectedConversation {
  readonly id: string;
  readonly cwd: string;
  readonly spaceId: string;
}

export interface CopiedConversation {
  readonly sessionId: string;
  readonly history: unknown;
  readonly cwd: string;
}

export interface RuntimeActionHost {
  client(): RuntimeClient | null;
  locale(): Locale;
  features(): ReadonlySet<string>;
  supports(method: string): boolean;
  selected(): SelectedConversation | null;
  busy(sessionId: string): boolean;
  hasNativeImages(sessionId: string): boolean;
  draftHasContent(sessionId: string): boolean;
  company(spaceId: string): CompanySpacePolicy | null;
  providerPins(): { readonly switchLocked: boolean; readonly environmentOverride: boolean };
  setError(text: string): void;
  notice(sessionId: string, text: string): void;
  confirm(question: string): boolean;
  // The leave guard: false keeps the person where they are.
  mayLeave(): Promise<boolean>;
  closeMenu(): void;
  setForking(forking: boolean): void;
  approvalApplied(sessionId: string, approval: string): void;
  takeOrganizations(answer: unknown): void;
  takeProviderSettings(answer: unknown): void;
  deactivateOrganizations(): void;
  markSpaceLapsed(spaceId: string, connectionId: string): void;
  // Opens the copy with its history, moves the draft and selects it, then
  // reloads what depends on it; throws when a step of that fails.
  adopt(from: SelectedConversation, copy: CopiedConversation): Promise<void>;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const textField = (value: unknown, key: string): string => (isObject(value) && typeof value[key] === "string" ? (value[key] as string) : "");

export class RuntimeActions {
  private forking = false;

  constructor(private readonly host: RuntimeActionHost) {}

  async setPermissionMode(approval: ApprovalMode): Promise<void> {
    const host = this.host;
    const locale = host.locale();
    const selected = host.selected();
    const client = host.client();
    if (!selected || !client) return;
    if (!host.supports("session.set-approval")) return host.setError(runtimeText(locale, "approvalUnsupported"));
    if (host.busy(selected.id)) return host.setError(runtimeText(locale, "approvalBusy"));
    try {
      const reply = await client.setSessionApproval(selected.id, approval);
      host.approvalApplied(selected.id, textField(reply, "approval") || approval);
      host.setError("");
    } catch (error) {
      host.setError(runtimeText(locale, "approvalFailed", { message: messageOf(error) }));
    }
  }

  copyToOrganizationConnection(connection: OrganizationRoute, model: string): Promise<void> {
    return this.copy("organization", (selected) => {
      const source = this.source(selected);
      return {
        refusal: organizationCopyRefusal(connection, model, source),
        question: () => organizationCopyConfirmation(this.host.locale(), connection, model, source.draftHasContent),
        target: { targetProfileId: connection.id, targetModel: model, targetSpaceId: organizationSpace(connection) },
        makeDefault: async (client) => {
          this.host.takeOrganizations(await client.useOrganizationConnection(connection.id, selected.cwd));
          this.host.takeProviderSettings(await client.listProviderSettings(selected.cwd));
        },
        connectionId: connection.id,
      };
    });
  }

  copyToPersonalConnection(connection: ProviderConnection): Promise<void> {
    return this.copy("personal", (selected) => {
      const source = {
        ...this.source(selected),
        company: selected.spaceId === "personal" ? null : this.host.company(selected.spaceId),
        ...this.host.providerPins(),
      };
      return {
        refusal: personalCopyRefusal(connection, source),
        question: () => personalCopyConfirmation(this.host.locale(), connection, source),
        target: { targetProfileId: connection.id, targetModel: connection.model, targetSpaceId: selected.spaceId },
        // Only the personal Space's default follows a copy.
        makeDefault:
          selected.spaceId === "personal"
            ? async (client) => {
                this.host.takeProviderSettings(await client.useProviderConnection(connection.id, selected.cwd));
                this.host.deactivateOrganizations();
              }
            : null,
        connectionId: connection.id,
      };
    });
  }

  private source(selected: SelectedConversation) {
    return {
      spaceId: selected.spaceId,
      features: this.host.features(),
      busy: this.host.busy(selected.id),
      hasNativeImages: this.host.hasNativeImages(selected.id),
      draftHasContent: this.host.draftHasContent(selected.id),
    };
  }

  private refuse(selected: SelectedConversation, refusal: CopyRefusal): void {
    const text = copyText(this.host.locale(), refusal.key, refusal.values);
    if (refusal.shownAs === "notice") this.host.notice(selected.id, text);
    else this.host.setError(text);
  }

  private async copy(
    kind: "organization" | "personal",
    plan: (selected: SelectedConversation) => {
      refusal: CopyRefusal | null;
      question: () => string;
      target: { targetProfileId: string; targetModel: string; targetSpaceId: string };
      makeDefault: ((client: RuntimeClient) => Promise<void>) | null;
      connectionId: string;
    },
  ): Promise<void> {
    const host = this.host;
    const client = host.client();
    const selected = host.selected();
    if (!client || !selected || this.forking) return;
    const steps = plan(selected);
    if (steps.refusal) return this.refuse(selected, steps.refusal);
    if (!host.confirm(steps.question()) || !(await host.mayLeave())) return;
    this.forking = true;
    host.setForking(true);
    host.closeMenu();
    host.setError("");
    const locale = host.locale();
    let forked = false;
    let defaultUnconfirmed = false;
    try {
      const answer = await client.forkSession(selected.id, { ...steps.target, transferHistory: true });
      const sessionId = textField(answer, "sessionId");
      if (!sessionId) throw new Error("The engine did not name the copied conversation.");
      forked = true;
      if (steps.makeDefault) {
        try {
          await steps.makeDefault(client);
        } catch {
          defaultUnconfirmed = true;
        }
      }
      await host.adopt(selected, { sessionId, history: isObject(answer) ? answer.history : undefined, cwd: textField(answer, "cwd") || selected.cwd });
      if (defaultUnconfirmed) host.setError(copyText(locale, "defaultUnconfirmed"));
    } catch (error) {
      const accessLapsed = isCompanyAccessFailure(error);
      if (accessLapsed) host.markSpaceLapsed(selected.spaceId, steps.connectionId);
      if (forked) {
        const tail = defaultUnconfirmed ? copyText(locale, "refreshAlsoUnconfirmed") : "";
        host.setError(copyText(locale, "refreshUnfinished") + tail);
      } else if (accessLapsed) {
        host.setError(CONVERSATION_TEXTS[locale].companyAccessUnavailable);
      } else {
        host.setError(copyText(locale, kind === "organization" ? "orgFailed" : "personalFailed", { message: messageOf(error) }));
      }
    } finally {
      this.forking = false;
      host.setForking(false);
    }
  }
}
