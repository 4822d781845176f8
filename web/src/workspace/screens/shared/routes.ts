// The main screen's route lives in the URL fragment. Every change replaces the
// current history entry, so Back leaves the app instead of walking the tabs.

export type Section = "chat" | "workspace" | "colleagues" | "channel";
export type Tab = "people" | "tasks";

export interface Route {
  readonly section: Section;
  readonly tab: Tab;
  readonly channelId?: string;
}

export const CHAT_ROUTE: Route = Object.freeze({ section: "chat", tab: "people" });

const CHANNEL_FRAGMENT = /^channels\/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})$/;

function fragmentPath(hash: string): string {
  const withoutHash = hash.startsWith("#") ? hash.slice(1) : hash;
  return withoutHash.startsWith("/") ? withoutHash.slice(1) : withoutHash;
}

export function parseRoute(hash: string): Route {
  const path = fragmentPath(hash);
  if (path === "workspace") return { section: "workspace", tab: "people" };
  const channel = CHANNEL_FRAGMENT.exec(path);
  if (channel) return { section: "channel", tab: "people", channelId: channel[1]! };
  if (path === "tasks" || path === "colleagues/tasks") return { section: "colleagues", tab: "tasks" };
  if (path === "colleagues") return { section: "colleagues", tab: "people" };
  return CHAT_ROUTE;
}

/** The fragment a route is written as; "" means no fragment at all. */
export function fragmentFor(route: Route): string {
  switch (route.section) {
    case "chat":
      return "";
    case "workspace":
      return "#workspace";
    case "channel":
      return `#channels/${route.channelId ?? ""}`;
    case "colleagues":
      return route.tab === "tasks" ? "#colleagues/tasks" : "#colleagues";
  }
}

/** Writes the route into the address without adding a history entry. */
export function replaceRoute(route: Route, location: Location = window.location, history: History = window.history): void {
  history.replaceState(history.state, "", `${location.pathname}${location.search}${fragmentFor(route)}`);
}

/** Read once at start: a fragment naming tasks is rewritten in place to its full form. */
export function initialRoute(location: Location = window.location, history: History = window.history): Route {
  const path = fragmentPath(location.hash);
  if (path === "tasks") replaceRoute({ section: "colleagues", tab: "tasks" }, location, history);
  return parseRoute(location.hash);
}

export function sameRoute(a: Route, b: Route): boolean {
  return a.section === b.section && a.tab === b.tab && a.channelId === b.channelId;
}
