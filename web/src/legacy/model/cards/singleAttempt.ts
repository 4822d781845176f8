// One answer per card: while a send runs or after it succeeded, further
// clicks do nothing, and a retry after a failure reuses the same command id
// so the engine can recognise it.
export class SingleAttempt {
  private inFlight = false;
  private done = false;

  constructor(
    private id: string | undefined = undefined,
    private readonly uuid: () => string = () => crypto.randomUUID(),
  ) {}

  get commandId(): string | undefined {
    return this.id;
  }

  get locked(): boolean {
    return this.inFlight || this.done;
  }

  /** Once a command id exists, only the task choice may be retried with it. */
  canChoose(choice: string): boolean {
    return this.id === undefined || choice === "task";
  }

  async submit(send: (commandId: string) => Promise<void>): Promise<void> {
    if (this.locked) return;
    this.id ??= this.uuid();
    this.inFlight = true;
    try {
      await send(this.id);
      this.done = true;
    } finally {
      this.inFlight = false;
    }
  }
}
