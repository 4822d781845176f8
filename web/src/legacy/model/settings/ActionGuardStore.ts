// Action Guard's card state: the engine's settings, the fields being edited,
// one save, test or preparation at a time, and a poll every two seconds while
// the local engine prepares. Answers of an older load are dropped.

import { Store } from "../../../lib/store";
import type { EngineParams } from "../../engine/operationHost";
import {
  DEFAULT_TYPESAFE_ENDPOINT,
  isLocal,
  localErrorWording,
  readDecisionSettings,
  readTestAnswer,
  readZeda,
  redact,
  removePayload,
  savePayload,
  testPayload,
  testSummary,
  type DecisionSettings,
  type GuardFields,
} from "./actionGuard";

export const ZEDA_POLL_MS = 2000;

export type GuardTextKey = "saved" | "tested" | "localTested" | "test" | "localTestFailed" | "localStarted" | "localStartedHint" | "removeConfirm" | "localConfirm";

export interface GuardNotice {
  readonly tone: "success" | "error";
  // A text key of the card, or the engine's own words.
  readonly titleKey?: GuardTextKey;
  readonly title?: string;
  readonly bodyKey?: GuardTextKey;
  readonly body?: string;
}

export interface GuardState extends GuardFields {
  readonly settings: DecisionSettings | null;
  readonly loading: boolean;
  readonly saving: boolean;
  readonly testing: boolean;
  readonly preparing: boolean;
  readonly restartNeeded: boolean;
  readonly notice: GuardNotice | null;
}

export interface DecisionClient {
  getDecisionSettings(cwd?: string): Promise<unknown>;
  saveDecisionSettings(payload: EngineParams, cwd?: string): Promise<unknown>;
  testDecisionSettings(payload: EngineParams, cwd?: string): Promise<unknown>;
  prepareZedaRuntime(confirmDownload: boolean): Promise<unknown>;
}

export interface GuardHost {
  readonly client: DecisionClient | null;
  readonly cwd?: string;
  readonly locale: "en" | "zh";
  // The page's confirmation dialog, asked with the text of a key.
  readonly confirm: (key: "removeConfirm" | "localConfirm") => boolean;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class ActionGuardStore extends Store<GuardState> {
  private generation = 0;
  private inFlight = false;
  private poll: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly host: GuardHost) {
    super({
      settings: null,
      engine: "off",
      mode: "shadow",
      model: "jev-latest",
      endpoint: DEFAULT_TYPESAFE_ENDPOINT,
      key: "",
      loading: true,
      saving: false,
      testing: false,
      preparing: false,
      restartNeeded: false,
      notice: null,
    });
  }

  private get state(): GuardState {
    return this.getSnapshot();
  }

  private patch(change: Partial<GuardState>): void {
    this.setSnapshot({ ...this.state, ...change });
    this.followPreparation();
  }

  private apply(settings: DecisionSettings): Partial<GuardState> {
    return { settings, engine: settings.engine, mode: settings.mode, model: settings.model, endpoint: settings.baseURL, key: "" };
  }

  async load(): Promise<void> {
    const generation = ++this.generation;
    this.patch({ loading: true, notice: null });
    const client = this.host.client;
    if (!client) return this.patch({ settings: null, loading: false });
    try {
      const answer = await client.getDecisionSettings(this.host.cwd);
      if (generation !== this.generation) return;
      const settings = answer === null ? null : readDecisionSettings(answer);
      this.patch({ ...(settings ? this.apply(settings) : { settings: null }), loading: false });
    } catch (error) {
      if (generation === this.generation) this.patch({ loading: false, notice: { tone: "error", title: messageOf(error) } });
    }
  }

  dispose(): void {
    this.generation += 1;
    this.stopPolling();
  }

  setField(change: Partial<GuardFields>): void {
    if (change.engine === undefined) return this.patch(change);
    // The local engine only observes.
    this.patch({ ...change, ...(change.engine === "zeda-mlx" ? { mode: "shadow" } : {}), notice: null });
  }

  // One of save, test and prepare at a time; answers of an older load are dropped.
  private async act(flag: "saving" | "testing" | "preparing", work: () => Promise<Partial<GuardState> | null>, typedKey?: string): Promise<void> {
    if (this.inFlight || !this.host.client) return;
    this.inFlight = true;
    const generation = this.generation;
    this.patch({ [flag]: true, notice: null });
    try {
      const change = await work();
      if (generation === this.generation && change) this.patch(change);
    } catch (error) {
      if (generation === this.generation) this.patch({ notice: { tone: "error", title: redact(messageOf(error), typedKey) } });
    } finally {
      this.inFlight = false;
      if (generation === this.generation) this.patch({ [flag]: false });
    }
  }

  save(): Promise<void> {
    const payload = savePayload(this.state);
    return this.saveWith(payload, typeof payload.apiKey === "string" ? payload.apiKey : undefined);
  }

  removeStoredKey(): Promise<void> {
    const settings = this.state.settings;
    if (!settings || this.inFlight || !this.host.confirm("removeConfirm")) return Promise.resolve();
    return this.saveWith(removePayload(settings));
  }

  private saveWith(payload: EngineParams, typedKey?: string): Promise<void> {
    return this.act(
      "saving",
      async () => {
        const settings = readDecisionSettings(await this.host.client!.saveDecisionSettings(payload, this.host.cwd));
        if (!settings) return null;
        return { ...this.apply(settings), restartNeeded: true, notice: { tone: "success", titleKey: "saved" } };
      },
      typedKey,
    );
  }

  test(): Promise<void> {
    const fields = this.state;
    const payload = testPayload(fields);
    const typedKey = typeof payload.apiKey === "string" ? payload.apiKey : undefined;
    const local = isLocal(fields);
    return this.act(
      "testing",
      async () => {
        const answer = readTestAnswer(await this.host.client!.testDecisionSettings(payload, this.host.cwd));
        if (answer.ok) return { notice: { tone: "success", titleKey: local ? "localTested" : "tested", body: testSummary(answer, fields.model) } };
        const zeda = local ? await this.rereadZeda() : undefined;
        const body = local ? localErrorWording(answer.error ?? "", this.host.locale) : redact(answer.error ?? "TypeSafe connection failed", typedKey);
        const notice: GuardNotice = { tone: "error", titleKey: local ? "localTestFailed" : "test", ...(body ? { body } : { bodyKey: "localTestFailed" }) };
        return { ...zeda, notice };
      },
      typedKey,
    );
  }

  private async rereadZeda(): Promise<Partial<GuardState> | undefined> {
    try {
      const zeda = readDecisionSettings(await this.host.client!.getDecisionSettings(this.host.cwd))?.zeda;
      const settings = this.state.settings;
      return zeda && settings ? { settings: { ...settings, zeda } } : undefined;
    } catch {
      return undefined;
    }
  }

  prepare(): Promise<void> {
    if (this.inFlight || !isLocal(this.state) || !this.host.confirm("localConfirm")) return Promise.resolve();
    return this.act("preparing", async () => {
      const zeda = readZeda(await this.host.client!.prepareZedaRuntime(true));
      const settings = this.state.settings;
      return { ...(zeda && settings ? { settings: { ...settings, zeda } } : {}), notice: { tone: "success", titleKey: "localStarted", bodyKey: "localStartedHint" } };
    });
  }

  // While the engine prepares the local engine, read its state every two seconds.
  private followPreparation(): void {
    const preparing = this.host.client !== null && this.state.settings?.zeda?.status === "preparing";
    if (!preparing) return this.stopPolling();
    if (this.poll !== null) return;
    const generation = this.generation;
    this.poll = setTimeout(() => {
      void this.pollOnce(generation);
    }, ZEDA_POLL_MS);
  }

  private async pollOnce(generation: number): Promise<void> {
    let answer: DecisionSettings | null = null;
    try {
      answer = readDecisionSettings(await this.host.client!.getDecisionSettings(this.host.cwd));
    } catch {
      // A failed read waits for the next one.
    }
    if (generation !== this.generation) return;
    this.poll = null;
    const settings = this.state.settings;
    if (answer) this.patch({ settings: settings ? { ...settings, zeda: answer.zeda } : answer });
    else this.followPreparation();
  }

  private stopPolling(): void {
    if (this.poll !== null) clearTimeout(this.poll);
    this.poll = null;
  }
}
