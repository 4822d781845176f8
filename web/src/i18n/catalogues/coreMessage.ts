// The shape of a compiled Workspace Core message, as the catalogues hold it:
// a list of parts, each a list whose first element names its kind.

export type DateTimeStyle = "short" | "medium" | "long" | "full";
export type CoreMessage = readonly CoreMessagePart[];
export type CoreMessageChoices = Readonly<Record<string, CoreMessage>>;

export type CoreMessagePart =
  | readonly ["text", string]
  | readonly ["arg", string]
  | readonly ["number", string, string?]
  | readonly ["date" | "time", string, DateTimeStyle?]
  | readonly ["select", string, CoreMessageChoices]
  | readonly ["plural" | "selectordinal", string, CoreMessageChoices]
  | readonly ["pound"];

export type CoreMessageValues = Readonly<Record<string, string | number>>;
