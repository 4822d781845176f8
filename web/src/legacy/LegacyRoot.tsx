// The root of the older interface. Until its main window is here, it holds
// the loading text that stands in for it.

/** Shown in every language while the older interface loads. */
export const LEGACY_LOADING_TEXT = "正在打開舊版介面…";

export default function LegacyRoot() {
  return (
    <div className="legacy-loading" role="status">
      {LEGACY_LOADING_TEXT}
    </div>
  );
}
