// The worker that parses long messages away from the page, sending each
// piece as soon as it is written.

import { markdownPieces } from "./markdownParser";
import type { ParseReply, ParseRequest } from "./parseMessages";

const send = (reply: ParseReply) => postMessage(reply);

addEventListener("message", (event: MessageEvent<ParseRequest>) => {
  const { id, text } = event.data;
  try {
    for (const piece of markdownPieces(text)) send({ id, piece });
    send({ id, end: "done" });
  } catch {
    send({ id, end: "failed" });
  }
});
