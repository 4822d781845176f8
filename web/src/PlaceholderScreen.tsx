import { useEffect } from "react";
import type { EntryState } from "./boot";

interface PlaceholderScreenProps {
  state: EntryState;
  onFirstCommit: () => void;
}

function statusText(state: EntryState): string {
  switch (state.kind) {
    case "browser":
      return "Running outside the desktop app; desktop features are off.";
    case "desktop":
      return `Entry mode: ${state.mode}`;
    case "failed":
      return state.message;
  }
}

export function PlaceholderScreen({ state, onFirstCommit }: PlaceholderScreenProps) {
  useEffect(() => {
    onFirstCommit();
  }, [onFirstCommit]);

  return (
    <main className="placeholder">
      <img className="placeholder-mark" src="/tavo-mark.svg" alt="" width={52} height={52} />
      <h1>Tavo</h1>
      <p className={state.kind === "failed" ? "placeholder-status failed" : "placeholder-status"}>
        {statusText(state)}
      </p>
    </main>
  );
}
