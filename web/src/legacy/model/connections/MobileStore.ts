// The phone companion page: the account and relay status, the desktop
// sign-in and phone pairing invitations with their polling and countdown,
// the decision on a scanned phone, and the published sessions.

import { isObject } from "../../../lib/json";
import { Store } from "../../../lib/store";
import { errorText, pairingFinal, readPairingInvitation, readPairingStatus, readSignInInvitation, readSignInStatus, type PairingInvitation, type PairingStatus, type SignInInvitation, type SignInStatus } from "./mobileInvitations";
import { abilityAllowed, READ_ONLY, readLocalSessions, readPublications, withAbility, type Ability, type Capabilities, type LocalSession, type SourceCapabilities } from "./publications";

export const STATUS_POLL_MS = 2_000;
export const INVITATION_POLL_MS = 1_000;
export const COPIED_MS = 1_500;

export interface MobileClient {
  supports(method: string): boolean;
  supportsFeature(name: string): boolean;
  mobileCompanionStatus(): Promise<unknown>;
  createMobileDesktopAuthorization(): Promise<unknown>;
  mobileDesktopAuthorizationStatus(): Promise<unknown>;
  createMobilePairing(): Promise<unknown>;
  inspectMobilePairing(challengeId: string): Promise<unknown>;
  decideMobilePairing(challengeId: string, approved: boolean): Promise<unknown>;
  mobileSessionPublications(): Promise<unknown>;
  publishMobileSession(sessionId: string, capabilities?: unknown): Promise<unknown>;
  unpublishMobileSession(sessionId: string): Promise<unknown>;
  listPublishableSessions(): Promise<unknown>;
}

export interface CompanionStatus {
  readonly signedIn: boolean;
  readonly displayName: string | null;
  readonly accountActive: boolean;
  readonly pairedPhones: number;
  readonly relay: { readonly state: string; readonly reason: string } | null;
}

// A page text by its key, or an engine's own words.
export type MobileError = { readonly key: "authorizationInvalid" | "invalidPairing" | "publicationsUnsupported" } | { readonly text: string };

export interface MobileState {
  readonly supported: boolean | null;
  readonly status: CompanionStatus | null;
  readonly error: MobileError | null;
  readonly creating: boolean;
  readonly deciding: boolean;
  readonly signIn: SignInInvitation | null;
  readonly signInStatus: SignInStatus | null;
  readonly pairing: PairingInvitation | null;
  readonly pairingStatus: PairingStatus | null;
  // The time of the last poll, against which the countdown runs.
  readonly now: number;
  readonly copied: boolean;
  readonly published: ReadonlyMap<string, Capabilities> | null;
  readonly sessions: readonly LocalSession[];
  readonly sources: ReadonlyMap<string, SourceCapabilities>;
  readonly publicationsError: MobileError | null;
  readonly changingSession: string | null;
}

export interface MobileOffers {
  readonly signIn: boolean;
  readonly pairing: boolean;
  readonly publications: boolean;
}

export function readCompanionStatus(value: unknown): CompanionStatus | null {
  if (!isObject(value)) return null;
  const account = isObject(value.account) ? value.account : null;
  const relay = isObject(value.relay) ? value.relay : null;
  return {
    signedIn: value.signedIn === true,
    displayName: account && typeof account.displayName === "string" && account.displayName ? account.displayName : null,
    accountActive: value.accountSession === "active",
    pairedPhones: typeof value.pairedMobileDevices === "number" && Number.isFinite(value.pairedMobileDevices) ? value.pairedMobileDevices : 0,
    relay: relay ? { state: typeof relay.connectionState === "string" ? relay.connectionState : "", reason: typeof relay.reason === "string" ? relay.reason : "" } : null,
  };
}

export function mobileOffers(client: MobileClient | null): MobileOffers {
  const has = (method: string) => client?.supports(method) === true;
  return {
    signIn: client?.supportsFeature("mobile.desktop-authorization.qr.v1") === true && has("mobile.authorization.create") && has("mobile.authorization.status"),
    pairing: has("mobile.pairing.create") && has("mobile.pairing.status") && has("mobile.pairing.decide"),
    publications:
      client?.supportsFeature("mobile.session-publications.granular-capabilities.v2") === true &&
      has("external.sessions.list") &&
      has("mobile.publications.list") &&
      has("mobile.publications.publish") &&
      has("mobile.publications.unpublish"),
  };
}

const INITIAL: MobileState = {
  supported: null, status: null, error: null, creating: false, deciding: false,
  signIn: null, signInStatus: null, pairing: null, pairingStatus: null, now: 0, copied: false,
  published: null, sessions: [], sources: new Map(), publicationsError: null, changingSession: null,
};

const SIGN_IN_ENDED = new Set(["expired", "cancelled", "missing"]);

export class MobileStore extends Store<MobileState> {
  readonly offers: MobileOffers;
  private closed = false;
  private statusNumber = 0;
  private publicationsNumber = 0;
  private statusTimer: ReturnType<typeof setInterval> | null = null;
  private pollTimer: ReturnType<typeof setTimeout> | null = null;
  private copiedTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly client: MobileClient | null,
    private readonly clock: () => number = Date.now,
  ) {
    super(INITIAL);
    this.offers = mobileOffers(client);
  }

  private patch(change: Partial<MobileState>): void {
    if (!this.closed) this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  open(): void {
    void this.refreshStatus(true);
    this.statusTimer = setInterval(() => void this.refreshStatus(false), STATUS_POLL_MS);
  }

  close(): void {
    this.closed = true;
    if (this.statusTimer) clearInterval(this.statusTimer);
    for (const timer of [this.pollTimer, this.copiedTimer]) if (timer) clearTimeout(timer);
  }

  async refreshStatus(visible: boolean): Promise<void> {
    if (!this.client || this.closed) return;
    const number = visible ? ++this.statusNumber : this.statusNumber;
    if (visible) this.patch({ error: null, status: null });
    try {
      const answer = await this.client.mobileCompanionStatus();
      if (number !== this.statusNumber) return;
      const status = answer === null ? null : readCompanionStatus(answer);
      const wasSignedIn = this.getSnapshot().status?.signedIn === true;
      this.patch({ supported: answer !== null, status });
      if (status?.signedIn && !wasSignedIn) void this.loadPublications();
      if (!status?.signedIn) this.patch({ published: null, sessions: [], sources: new Map() });
    } catch (error) {
      if (visible && number === this.statusNumber) this.patch({ error: { text: errorText(error) } });
    }
  }

  private discardInvitations(): void {
    if (this.pollTimer) clearTimeout(this.pollTimer);
    this.pollTimer = null;
    this.patch({ error: null, copied: false, signIn: null, signInStatus: null, pairing: null, pairingStatus: null });
  }

  async createSignIn(): Promise<void> {
    if (!this.client || this.getSnapshot().creating) return;
    this.discardInvitations();
    this.patch({ creating: true });
    try {
      const answer = await this.client.createMobileDesktopAuthorization();
      const now = this.clock();
      const signIn = readSignInInvitation(answer, now);
      if (!signIn) return this.patch({ error: { key: "authorizationInvalid" } });
      this.patch({ signIn, now });
      this.schedulePoll(0);
    } catch (error) {
      this.patch({ error: { text: errorText(error) } });
    } finally {
      this.patch({ creating: false });
    }
  }

  async createPairing(): Promise<void> {
    if (!this.client || this.getSnapshot().creating) return;
    this.discardInvitations();
    this.patch({ creating: true });
    try {
      const answer = await this.client.createMobilePairing();
      const now = this.clock();
      const pairing = readPairingInvitation(answer, now);
      if (!pairing) return this.patch({ error: { key: "invalidPairing" } });
      this.patch({ pairing, now });
      this.schedulePoll(0);
    } catch (error) {
      this.patch({ error: { text: errorText(error) } });
    } finally {
      this.patch({ creating: false });
    }
  }

  private schedulePoll(delay: number): void {
    if (this.pollTimer) clearTimeout(this.pollTimer);
    this.pollTimer = setTimeout(() => void this.tick(), delay);
  }

  // Whether the invitation on show still waits for an answer worth asking.
  private polling(): boolean {
    const { signIn, signInStatus, pairing, pairingStatus } = this.getSnapshot();
    if (signIn) return !(signInStatus?.signedIn || (signInStatus && SIGN_IN_ENDED.has(signInStatus.state)));
    if (pairing) return !(pairingStatus && pairingFinal(pairingStatus.state));
    return false;
  }

  private async tick(): Promise<void> {
    if (!this.client || this.closed || !this.polling()) return;
    const now = this.clock();
    this.patch({ now });
    const { signIn, pairing } = this.getSnapshot();
    const invitation = signIn ?? pairing;
    if (!invitation || now >= invitation.expiresAt) return;
    try {
      if (signIn) await this.pollSignIn(signIn);
      else if (pairing) await this.pollPairing(pairing);
    } catch (error) {
      if (this.getSnapshot().signIn === signIn && this.getSnapshot().pairing === pairing) this.patch({ error: { text: errorText(error) } });
    }
    if (this.getSnapshot().signIn === signIn && this.getSnapshot().pairing === pairing) this.schedulePoll(INVITATION_POLL_MS);
  }

  private async pollSignIn(signIn: SignInInvitation): Promise<void> {
    const status = readSignInStatus(await this.client!.mobileDesktopAuthorizationStatus(), signIn);
    if (this.getSnapshot().signIn !== signIn) return;
    if (!status) return this.patch({ error: { key: "authorizationInvalid" } });
    this.patch({ signInStatus: status });
    if (status.signedIn) void this.refreshStatus(true);
  }

  private async pollPairing(pairing: PairingInvitation): Promise<void> {
    const status = readPairingStatus(await this.client!.inspectMobilePairing(pairing.challengeId));
    if (this.getSnapshot().pairing === pairing && status) this.patch({ pairingStatus: status });
  }

  canDecide(): boolean {
    const { pairing, pairingStatus, deciding, creating } = this.getSnapshot();
    return pairing !== null && this.clock() < pairing.expiresAt && pairingStatus?.state === "claimed" && pairingStatus.mobile !== null && !deciding && !creating;
  }

  async decide(approved: boolean): Promise<void> {
    const pairing = this.getSnapshot().pairing;
    if (!this.client || !pairing || !this.canDecide()) return;
    this.patch({ deciding: true });
    try {
      const status = readPairingStatus(await this.client.decideMobilePairing(pairing.challengeId, approved));
      if (status && this.getSnapshot().pairing === pairing) this.patch({ pairingStatus: status });
      void this.refreshStatus(true);
    } catch (error) {
      this.patch({ error: { text: errorText(error) } });
    } finally {
      this.patch({ deciding: false });
    }
  }

  async copy(writeText: (text: string) => Promise<void>): Promise<void> {
    const { signIn, pairing } = this.getSnapshot();
    const code = signIn?.authorizationCode ?? pairing?.pairingCode;
    if (!code) return;
    try {
      await writeText(code);
      this.patch({ copied: true });
      if (this.copiedTimer) clearTimeout(this.copiedTimer);
      this.copiedTimer = setTimeout(() => this.patch({ copied: false }), COPIED_MS);
    } catch (error) {
      this.patch({ error: { text: errorText(error) } });
    }
  }

  async loadPublications(): Promise<void> {
    if (!this.client || !this.offers.publications) return;
    const number = ++this.publicationsNumber;
    try {
      const [publications, sessions] = await Promise.all([this.client.mobileSessionPublications(), this.client.listPublishableSessions()]);
      if (number !== this.publicationsNumber) return;
      const published = readPublications(publications);
      const local = sessions === null ? null : readLocalSessions(sessions);
      if (!published || !local) return this.patch({ publicationsError: { key: "publicationsUnsupported" } });
      this.patch({ published, sessions: local.sessions, sources: local.sources, publicationsError: null });
    } catch (error) {
      if (number === this.publicationsNumber) this.patch({ publicationsError: { text: errorText(error) } });
    }
  }

  private async changePublication(sessionId: string, change: () => Promise<unknown>): Promise<void> {
    if (this.getSnapshot().changingSession !== null) return;
    this.patch({ changingSession: sessionId, publicationsError: null });
    try {
      const published = readPublications(await change());
      if (published) this.patch({ published });
      else this.patch({ publicationsError: { key: "publicationsUnsupported" } });
    } catch (error) {
      this.patch({ publicationsError: { text: errorText(error) } });
    } finally {
      this.patch({ changingSession: null });
    }
  }

  publish(sessionId: string): Promise<void> {
    return this.changePublication(sessionId, () => this.client!.publishMobileSession(sessionId, READ_ONLY));
  }

  unpublish(sessionId: string): Promise<void> {
    return this.changePublication(sessionId, () => this.client!.unpublishMobileSession(sessionId));
  }

  setAbility(session: LocalSession, ability: Ability, on: boolean): Promise<void> {
    const current = this.getSnapshot().published?.get(session.id);
    if (!current || !abilityAllowed(this.getSnapshot().sources.get(session.sourceId), ability)) return Promise.resolve();
    const next = withAbility(current, ability, on);
    return this.changePublication(session.id, () => this.client!.publishMobileSession(session.id, next));
  }
}
