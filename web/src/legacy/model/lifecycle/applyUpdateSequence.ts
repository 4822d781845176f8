// Applying a downloaded desktop update: the engine is retired first, the
// package installed once, then the app restarts. A restart that fails after
// the install leaves the phase "installed", so the next attempt skips it.

export interface StagedUpdate {
  readonly version: string;
  phase: "downloaded" | "installed";
  readonly install: () => Promise<void>;
}

export interface UpdateSteps {
  readonly retireEngine: () => Promise<void>;
  readonly restart: () => Promise<void>;
}

export async function applyUpdateSequence(staged: StagedUpdate, steps: UpdateSteps): Promise<void> {
  await steps.retireEngine();
  if (staged.phase === "downloaded") {
    await staged.install();
    staged.phase = "installed";
  }
  await steps.restart();
}
