// Long messages are parsed in a worker, so the page keeps answering while
// they are. Where no worker can start, or once one has failed, they are
// parsed on the page a piece per task instead.

import { markdownPieces, type ParsedPiece } from "./markdownParser";
import type { ParseReply, ParseRequest } from "./parseMessages";

export interface PieceSink {
  piece(piece: ParsedPiece): void;
  end(failed: boolean): void;
}

// Parses on the page, one piece per task; answers a cancel function.
function parseHere(text: string, sink: PieceSink): () => void {
  const pieces = markdownPieces(text);
  let timer: ReturnType<typeof setTimeout> | null = setTimeout(function next() {
    timer = null;
    let step: IteratorResult<ParsedPiece>;
    try {
      step = pieces.next();
    } catch {
      return sink.end(true);
    }
    if (step.done) return sink.end(false);
    sink.piece(step.value);
    timer = setTimeout(next, 0);
  }, 0);
  return () => {
    if (timer) clearTimeout(timer);
  };
}

interface Job {
  readonly text: string;
  readonly sink: PieceSink;
  delivered: number;
  stopLocal: () => void;
}

class WorkerParser {
  readonly #worker: Worker;
  readonly #jobs = new Map<number, Job>();
  #nextId = 0;
  #failed = false;

  constructor(worker: Worker) {
    this.#worker = worker;
    worker.addEventListener("message", (event: MessageEvent<ParseReply>) => {
      const job = this.#jobs.get(event.data.id);
      if (!job) return;
      if ("piece" in event.data) {
        job.delivered += 1;
        job.sink.piece(event.data.piece);
        return;
      }
      this.#jobs.delete(event.data.id);
      job.sink.end(event.data.end === "failed");
    });
    worker.addEventListener("error", () => this.#fail());
    worker.addEventListener("messageerror", () => this.#fail());
  }

  parse(text: string, sink: PieceSink): () => void {
    if (this.#failed) return parseHere(text, sink);
    const id = this.#nextId++;
    const job: Job = { text, sink, delivered: 0, stopLocal: () => {} };
    this.#jobs.set(id, job);
    const request: ParseRequest = { id, text };
    this.#worker.postMessage(request);
    return () => {
      this.#jobs.delete(id);
      job.stopLocal();
    };
  }

  // Unfinished texts are parsed again on the page, past the pieces already sent.
  #fail(): void {
    if (this.#failed) return;
    this.#failed = true;
    this.#worker.terminate();
    for (const [id, job] of this.#jobs) {
      let skip = job.delivered;
      job.stopLocal = parseHere(job.text, {
        piece: (piece) => {
          if (skip > 0) skip -= 1;
          else job.sink.piece(piece);
        },
        end: (failed) => {
          this.#jobs.delete(id);
          job.sink.end(failed);
        },
      });
    }
  }
}

let shared: WorkerParser | null = null;
let unavailable = false;

/** Parses `text` in the background into `sink`; answers a cancel function. */
export function parseInBackground(text: string, sink: PieceSink): () => void {
  if (!unavailable && typeof Worker !== "undefined") {
    try {
      shared ??= new WorkerParser(new Worker(new URL("./markdownWorker.ts", import.meta.url), { type: "module", name: "markdown" }));
    } catch {
      unavailable = true;
    }
  }
  return shared ? shared.parse(text, sink) : parseHere(text, sink);
}
