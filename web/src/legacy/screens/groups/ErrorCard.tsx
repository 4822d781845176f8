import type { GroupsCopy } from "./groupsCopy";

export function ErrorCard({ copy, message, onRetry }: { readonly copy: GroupsCopy; readonly message: string; onRetry(): void }) {
  return (
    <div className="groups-card groups-error" role="alert">
      <b>CONNECTION / LOCAL</b>
      <strong>{copy.directoryError}</strong>
      <p>{message}</p>
      <button type="button" className="ui-button" onClick={onRetry}>
        {copy.retry}
      </button>
    </div>
  );
}
