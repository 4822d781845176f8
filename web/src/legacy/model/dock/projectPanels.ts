// The panels a project folder offers, as `project.panels` answers them.
import { isObject } from "../../../lib/json";

export interface ProjectPanel {
  readonly plugin: string;
  readonly id: string;
  readonly title: string;
  readonly command: string;
  readonly args: readonly string[];
  readonly port: number | null;
}

const isText = (value: unknown): value is string => typeof value === "string" && value !== "";
const isPort = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 1 && (value as number) <= 65535;

function readPanel(entry: unknown): ProjectPanel | null {
  if (!isObject(entry) || !isText(entry.plugin) || !isText(entry.id) || !isText(entry.command)) return null;
  const args = entry.args === undefined ? [] : entry.args;
  if (!Array.isArray(args) || !args.every((arg) => typeof arg === "string")) return null;
  if (entry.port !== undefined && entry.port !== null && !isPort(entry.port)) return null;
  return {
    plugin: entry.plugin,
    id: entry.id,
    title: typeof entry.title === "string" && entry.title !== "" ? entry.title : entry.id,
    command: entry.command,
    args: args as string[],
    port: isPort(entry.port) ? entry.port : null,
  };
}

/** The folder and panels of an answer; malformed panels are left out. */
export function readProjectPanels(answer: unknown): { cwd: string | null; panels: ProjectPanel[] } {
  if (!isObject(answer)) return { cwd: null, panels: [] };
  const list = Array.isArray(answer.panels) ? answer.panels : [];
  return {
    cwd: typeof answer.cwd === "string" ? answer.cwd : null,
    panels: list.map(readPanel).filter((panel): panel is ProjectPanel => panel !== null),
  };
}

export function readFilePaths(answer: unknown): string[] {
  if (!isObject(answer) || !Array.isArray(answer.files)) return [];
  return answer.files.filter((path): path is string => typeof path === "string" && path !== "");
}
