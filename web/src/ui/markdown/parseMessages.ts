// What the page and the parsing worker send each other: the page a text to
// parse, the worker its pieces one message each, then the end.

import type { ParsedPiece } from "./markdownParser";

export interface ParseRequest {
  readonly id: number;
  readonly text: string;
}

export type ParseReply =
  | { readonly id: number; readonly piece: ParsedPiece }
  | { readonly id: number; readonly end: "done" | "failed" };
