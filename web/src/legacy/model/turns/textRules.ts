// Engine texts can carry terminal colour sequences; the transcript shows
// plain text.
const COLOUR = /\u001b\[[0-9;]*m/g;

export const stripColourCodes = (text: string): string => text.replace(COLOUR, "");

export const textOf = (value: unknown): string => (typeof value === "string" ? stripColourCodes(value) : "");
