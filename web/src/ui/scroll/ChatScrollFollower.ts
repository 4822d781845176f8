// Keeps a chat view on its newest message while the reader is near the end,
// holds the reading position when older messages load above, and marks news
// that arrives while the reader is further up.

export interface ScrollView {
  scrollTop: number;
  readonly scrollHeight: number;
  readonly clientHeight: number;
}

export const FOLLOW_THRESHOLD = 80;

interface Anchor {
  readonly top: number;
  readonly height: number;
}

const distanceFromBottom = (view: ScrollView) => view.scrollHeight - view.clientHeight - view.scrollTop;
const largestTop = (view: ScrollView) => Math.max(0, view.scrollHeight - view.clientHeight);

export class ChatScrollFollower {
  following = true;
  unread = false;
  scope = "";
  lastMessage: string | null = null;
  pendingKey: string | null = null;
  anchor: Anchor | null = null;

  // How near the end, in pixels, still counts as following.
  constructor(private readonly threshold = FOLLOW_THRESHOLD) {}

  observe(view: ScrollView): void {
    this.following = distanceFromBottom(view) <= this.threshold;
    if (this.following) this.unread = false;
  }

  beforeOlder(view: ScrollView): void {
    this.anchor = { top: view.scrollTop, height: view.scrollHeight };
    this.following = false;
  }

  latest(view: ScrollView): void {
    this.following = true;
    this.unread = false;
    this.anchor = null;
    view.scrollTop = largestTop(view);
  }

  layout(view: ScrollView, scope: string, lastMessage: string | null, pendingKey: string | null, holdAnchor: boolean): void {
    if (scope !== this.scope) {
      this.scope = scope;
      this.following = true;
      this.unread = false;
      this.anchor = null;
      this.lastMessage = lastMessage;
      this.pendingKey = pendingKey;
    }
    if (pendingKey !== null && pendingKey !== this.pendingKey) {
      this.following = true;
      this.anchor = null;
      this.pendingKey = pendingKey;
    }
    if (this.anchor) {
      if (holdAnchor) return;
      view.scrollTop = Math.max(0, this.anchor.top + (view.scrollHeight - this.anchor.height));
      this.anchor = null;
    }
    if (lastMessage !== this.lastMessage && !this.following) this.unread = true;
    this.lastMessage = lastMessage;
    if (this.following) view.scrollTop = largestTop(view);
  }

  scrollPosition(view: ScrollView): { top: number; atBottom: boolean } {
    const largest = largestTop(view);
    const top = Math.min(Math.max(view.scrollTop, 0), largest);
    return { top, atBottom: largest - top <= 1 };
  }
}
