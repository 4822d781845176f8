// The skills offered after "/", read once per connection; a plugin switch
// changes what is offered, so it empties the cache.

export interface SkillEntry {
  readonly id: string;
  readonly description: string;
}

export class SkillCache {
  private key: string | null = null;
  private entries: Promise<readonly SkillEntry[]> | null = null;

  get(connectionKey: string, load: () => Promise<readonly SkillEntry[]>): Promise<readonly SkillEntry[]> {
    if (this.key !== connectionKey || !this.entries) {
      this.key = connectionKey;
      const loading = load();
      this.entries = loading;
      // A failed read is not kept: the next "/" asks again.
      loading.catch(() => {
        if (this.entries === loading) this.entries = null;
      });
    }
    return this.entries;
  }

  clear(): void {
    this.key = null;
    this.entries = null;
  }
}
