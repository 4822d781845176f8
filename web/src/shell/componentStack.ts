// Component names for a crash record, read from the component stack that the
// renderer reports. V8 writes frames as "at Name (url)"; JavaScriptCore (the
// desktop's WebKit) writes "Name@url". Both must be read, or the desktop
// would always record an empty list.

const V8_FRAME = /^at (?:new )?([A-Za-z0-9_.-]+)/;
const JSC_FRAME = /^([A-Za-z0-9_.-]+)@/;

export const MAX_COMPONENT_NAMES = 12;

export function componentNamesFromStack(stack: string | null | undefined): string[] {
  const names: string[] = [];
  for (const line of (stack ?? "").split("\n")) {
    const frame = line.trim();
    const name = V8_FRAME.exec(frame)?.[1] ?? JSC_FRAME.exec(frame)?.[1];
    if (name === undefined) continue;
    names.push(name);
    if (names.length === MAX_COMPONENT_NAMES) break;
  }
  return names;
}
