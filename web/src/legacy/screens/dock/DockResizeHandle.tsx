// The separator between the conversation and the dock: keys step the width
// and store it at once; a drag stores it when the pointer lets go.
import { useRef, type PointerEvent } from "react";
import { MAX_DOCK_WIDTH, MIN_DOCK_WIDTH, widthAtPointer, widthForKey } from "../../model/dock/dockWidth";

export interface DockResizeHandleProps {
  readonly label: string;
  readonly width: number;
  readonly container: () => HTMLElement | null;
  readonly onChange: (width: number, store: boolean) => void;
}

export function DockResizeHandle({ label, width, container, onChange }: DockResizeHandleProps) {
  const last = useRef(width);
  last.current = width;
  const drag = (event: PointerEvent<HTMLDivElement>) => {
    const box = container()?.getBoundingClientRect();
    if (box) onChange(widthAtPointer(event.clientX, box), false);
  };
  const release = (event: PointerEvent<HTMLDivElement>) => {
    if (!event.currentTarget.hasPointerCapture(event.pointerId)) return;
    event.currentTarget.releasePointerCapture(event.pointerId);
    onChange(last.current, true);
  };
  return (
    <div
      className="dock-resize"
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      aria-valuemin={MIN_DOCK_WIDTH}
      aria-valuemax={MAX_DOCK_WIDTH}
      aria-valuenow={Math.round(width)}
      tabIndex={0}
      onKeyDown={(event) => {
        const next = widthForKey(width, event.key);
        if (next === null) return;
        event.preventDefault();
        onChange(next, true);
      }}
      onPointerDown={(event) => event.currentTarget.setPointerCapture(event.pointerId)}
      onPointerMove={(event) => event.currentTarget.hasPointerCapture(event.pointerId) && drag(event)}
      onPointerUp={release}
      onPointerCancel={release}
    />
  );
}
