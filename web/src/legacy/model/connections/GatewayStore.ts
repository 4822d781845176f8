// The chat-bot gateways page: the status list and its refreshes, start and
// stop, sender approval, the Feishu credential and the WeChat QR login with
// its polling. A closed store ignores every late answer.

import { Store } from "../../../lib/store";
import { clip, credentialValid, isFinal, mergeGateway, readGateway, readGateways, readLogin, type GatewayLogin, type GatewayOffers, type GatewayStatus } from "./gateways";

export const LIST_REFRESH_MS = 120_000;
export const LOGIN_POLL_MS = 1_000;
export const AFTER_ACTION_MS = 500;

export interface GatewayClient {
  supports(method: string): boolean;
  listGatewayStatuses(): Promise<unknown>;
  startGateway(platform: string): Promise<unknown>;
  stopGateway(platform: string): Promise<unknown>;
  approveGatewayAuthorization(platform: string, requestId: string): Promise<unknown>;
  saveFeishuGatewayCredentials(credentials: { appId: string; appSecret: string; domain: string }): Promise<unknown>;
  removeStoredFeishuGatewayCredentials(): Promise<unknown>;
  startGatewayLogin(platform: string): Promise<unknown>;
  gatewayLoginStatus(platform: string, id: string): Promise<unknown>;
  cancelGatewayLogin(platform: string, id: string): Promise<unknown>;
}

export type Feedback = { readonly tone: "success" | "warning" | "error"; readonly key: string } | null;

export interface GatewayState {
  readonly gateways: readonly GatewayStatus[];
  readonly loading: boolean;
  readonly tooOld: boolean;
  readonly loadError: string | null;
  readonly login: GatewayLogin | null;
  readonly loginError: string | null;
  readonly loginNotice: Feedback;
  readonly loginStarting: boolean;
  // The platform and direction of the running start or stop.
  readonly lifecycle: { readonly platform: string; readonly action: "start" | "stop" } | null;
  readonly lifecycleNotice: Feedback;
  readonly approving: boolean;
  readonly approvalNotice: Feedback;
  readonly credentialBusy: boolean;
  readonly appId: string;
  readonly appSecret: string;
  readonly domain: "feishu" | "lark";
  readonly credentialNotice: Feedback;
}

const WEIXIN = "weixin";
const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export function gatewayOffers(client: GatewayClient | null): GatewayOffers {
  const has = (method: string) => client?.supports(`settings.gateways.${method}`) === true;
  return {
    login: has("login.start"),
    saveCredential: has("credentials.save"),
    removeCredential: has("credentials.remove"),
    lifecycle: has("start") && has("stop"),
    approve: has("authorization.approve"),
  };
}

export class GatewayStore extends Store<GatewayState> {
  private closed = false;
  private refreshNumber = 0;
  private refreshTimer: ReturnType<typeof setInterval> | null = null;
  private pollTimer: ReturnType<typeof setTimeout> | null = null;
  private laterTimer: ReturnType<typeof setTimeout> | null = null;
  readonly offers: GatewayOffers;

  constructor(private readonly client: GatewayClient | null) {
    super({
      gateways: [], loading: false, tooOld: false, loadError: null,
      login: null, loginError: null, loginNotice: null, loginStarting: false,
      lifecycle: null, lifecycleNotice: null, approving: false, approvalNotice: null,
      credentialBusy: false, appId: "", appSecret: "", domain: "feishu", credentialNotice: null,
    });
    this.offers = gatewayOffers(client);
  }

  private patch(change: Partial<GatewayState>): void {
    if (!this.closed) this.setSnapshot({ ...this.getSnapshot(), ...change });
  }

  open(): void {
    void this.refresh(true);
    this.refreshTimer = setInterval(() => void this.refresh(false), LIST_REFRESH_MS);
  }

  // Stops every timer and cancels a login still running; errors are ignored.
  close(): void {
    const login = this.getSnapshot().login;
    this.closed = true;
    for (const timer of [this.pollTimer, this.laterTimer]) if (timer) clearTimeout(timer);
    if (this.refreshTimer) clearInterval(this.refreshTimer);
    if (login && !isFinal(login)) this.client?.cancelGatewayLogin(WEIXIN, login.id).catch(() => undefined);
  }

  async refresh(visible: boolean): Promise<void> {
    if (!this.client || this.closed) return;
    const number = ++this.refreshNumber;
    this.patch(visible ? { loadError: null, loading: true } : { loadError: null });
    try {
      const answer = await this.client.listGatewayStatuses();
      if (this.closed || number !== this.refreshNumber) return;
      if (answer === null || answer === undefined) this.patch({ tooOld: true, gateways: [] });
      else this.patch({ tooOld: false, gateways: readGateways(answer) });
    } catch (error) {
      if (number === this.refreshNumber) this.patch({ loadError: clip(messageOf(error)) });
    } finally {
      if (visible && number === this.refreshNumber) this.patch({ loading: false });
    }
  }

  private refreshSoon(): void {
    if (this.laterTimer) clearTimeout(this.laterTimer);
    this.laterTimer = setTimeout(() => void this.refresh(false), AFTER_ACTION_MS);
  }

  private takeRecord(answer: unknown): boolean {
    const record = readGateway(answer);
    if (record) this.patch({ gateways: mergeGateway(this.getSnapshot().gateways, record) });
    return record !== null;
  }

  async runLifecycle(platform: string, action: "start" | "stop"): Promise<void> {
    if (!this.client || this.getSnapshot().lifecycle) return;
    this.patch({ lifecycle: { platform, action }, lifecycleNotice: null });
    try {
      const answer = action === "start" ? await this.client.startGateway(platform) : await this.client.stopGateway(platform);
      if (answer === null) return this.patch({ lifecycleNotice: { tone: "error", key: "lifecycleUnavailable" } });
      this.takeRecord(answer);
      this.refreshSoon();
    } catch {
      this.patch({ lifecycleNotice: { tone: "error", key: "lifecycleFailed" } });
    } finally {
      this.patch({ lifecycle: null });
    }
  }

  async approve(platform: string, requestId: string): Promise<void> {
    if (!this.client || this.getSnapshot().approving) return;
    this.patch({ approving: true, approvalNotice: null });
    try {
      const answer = await this.client.approveGatewayAuthorization(platform, requestId);
      if (answer === null) return this.patch({ approvalNotice: { tone: "error", key: "lifecycleUnavailable" } });
      this.takeRecord(answer);
      this.patch({ approvalNotice: { tone: "success", key: "pairingApproved" } });
      this.refreshSoon();
    } catch {
      this.patch({ approvalNotice: { tone: "error", key: "pairingFailed" } });
    } finally {
      this.patch({ approving: false });
    }
  }

  // Typing clears both feedback lines.
  editCredential(change: Partial<Pick<GatewayState, "appId" | "appSecret" | "domain">>): void {
    this.patch({ ...change, credentialNotice: null, approvalNotice: null });
  }

  canSave(): boolean {
    const { appId, appSecret, credentialBusy } = this.getSnapshot();
    return !credentialBusy && credentialValid(appId, appSecret);
  }

  async saveCredential(): Promise<void> {
    const { appId, appSecret, domain } = this.getSnapshot();
    const trimmed = appId.trim();
    if (!this.client || !trimmed || appSecret.length < 8 || this.getSnapshot().credentialBusy) return;
    // The values leave the screen before the request does.
    this.patch({ appId: "", appSecret: "", credentialBusy: true, credentialNotice: null });
    await this.credentialCall(() => this.client!.saveFeishuGatewayCredentials({ appId: trimmed, appSecret, domain }), "feishuSaved", "feishuSaveFailed");
  }

  async removeCredential(): Promise<void> {
    if (!this.client || this.getSnapshot().credentialBusy) return;
    this.patch({ appId: "", appSecret: "", credentialBusy: true, credentialNotice: null });
    await this.credentialCall(() => this.client!.removeStoredFeishuGatewayCredentials(), "feishuRemoved", "feishuRemoveFailed");
  }

  private async credentialCall(call: () => Promise<unknown>, doneKey: string, failedKey: string): Promise<void> {
    try {
      const answer = await call();
      if (answer === null) this.patch({ credentialNotice: { tone: "error", key: "feishuCredentialUnavailable" } });
      else {
        this.takeRecord(answer);
        this.patch({ credentialNotice: { tone: "success", key: doneKey } });
      }
    } catch {
      this.patch({ credentialNotice: { tone: "error", key: failedKey } });
    } finally {
      this.patch({ credentialBusy: false });
    }
  }

  loginActive(): boolean {
    const login = this.getSnapshot().login;
    return login !== null && !isFinal(login);
  }

  async startLogin(): Promise<void> {
    if (!this.client || this.getSnapshot().loginStarting || this.loginActive()) return;
    this.patch({ loginStarting: true, loginError: null, loginNotice: null });
    try {
      const login = readLogin(await this.client.startGatewayLogin(WEIXIN));
      if (this.closed) {
        if (login && !isFinal(login)) this.client.cancelGatewayLogin(WEIXIN, login.id).catch(() => undefined);
        return;
      }
      if (!login) return this.patch({ loginNotice: { tone: "warning", key: "loginUnavailable" } });
      this.takeLogin(login);
    } catch (error) {
      this.patch({ loginError: clip(messageOf(error)) });
    } finally {
      this.patch({ loginStarting: false });
    }
  }

  private takeLogin(login: GatewayLogin): void {
    this.patch({ login });
    if (login.phase === "confirmed") void this.refresh(false);
    if (!isFinal(login)) this.pollTimer = setTimeout(() => void this.poll(login.id), LOGIN_POLL_MS);
  }

  private async poll(id: string): Promise<void> {
    if (!this.client || this.closed) return;
    try {
      const login = readLogin(await this.client.gatewayLoginStatus(WEIXIN, id));
      if (this.closed || this.getSnapshot().login?.id !== id) return;
      this.patch({ loginError: null });
      if (login) return this.takeLogin(login);
    } catch (error) {
      if (this.closed || this.getSnapshot().login?.id !== id) return;
      this.patch({ loginError: clip(messageOf(error)) });
    }
    this.pollTimer = setTimeout(() => void this.poll(id), LOGIN_POLL_MS);
  }

  async cancelLogin(): Promise<void> {
    const login = this.getSnapshot().login;
    if (!this.client || !login || isFinal(login)) return;
    if (this.pollTimer) clearTimeout(this.pollTimer);
    try {
      const answer = readLogin(await this.client.cancelGatewayLogin(WEIXIN, login.id));
      if (answer) this.takeLogin(answer);
    } catch (error) {
      this.patch({ loginError: clip(messageOf(error)) });
      this.pollTimer = setTimeout(() => void this.poll(login.id), LOGIN_POLL_MS);
    }
  }
}
