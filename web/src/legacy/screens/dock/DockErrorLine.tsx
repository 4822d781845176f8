// What the last panel start, pop-out or plugin switch could not do.
import { useDockModel } from "./DockContext";
import { useStore } from "../conversation/useStore";
import { Store } from "../../../lib/store";

const NO_DOCK = new Store({ errorText: "" });

export function DockErrorLine({ dismissLabel }: { readonly dismissLabel: string }) {
  const dock = useDockModel();
  const { errorText } = useStore<{ errorText: string }>(dock ?? NO_DOCK);
  if (!errorText || !dock) return null;
  return (
    <div className="legacy-error-line" role="alert" data-dock-error>
      <span>{errorText}</span>
      <button type="button" className="ui-button" onClick={() => dock.setError("")}>
        {dismissLabel}
      </button>
    </div>
  );
}
