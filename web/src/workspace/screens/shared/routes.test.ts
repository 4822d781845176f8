// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from "vitest";
import { fragmentFor, initialRoute, parseRoute, type Route } from "./routes";

const CHANNEL = "0f8fad5b-d9cb-469f-a165-70867728950e";

describe("routes", () => {
  it.each<[string, Route]>([
    ["", { section: "chat", tab: "people" }],
    ["#", { section: "chat", tab: "people" }],
    ["#workspace", { section: "workspace", tab: "people" }],
    ["#/colleagues", { section: "colleagues", tab: "people" }],
    ["#colleagues/tasks", { section: "colleagues", tab: "tasks" }],
    ["#/tasks", { section: "colleagues", tab: "tasks" }],
    [`#channels/${CHANNEL}`, { section: "channel", tab: "people", channelId: CHANNEL }],
    [`#channels/${CHANNEL.toUpperCase()}`, { section: "chat", tab: "people" }],
    [`#channels/${CHANNEL}/x`, { section: "chat", tab: "people" }],
    ["#//colleagues", { section: "chat", tab: "people" }],
    ["#settings", { section: "chat", tab: "people" }],
  ])("reads %j", (hash, route) => {
    expect(parseRoute(hash)).toEqual(route);
  });

  it.each<[Route, string]>([
    [{ section: "chat", tab: "people" }, ""],
    [{ section: "workspace", tab: "people" }, "#workspace"],
    [{ section: "colleagues", tab: "tasks" }, "#colleagues/tasks"],
    [{ section: "colleagues", tab: "people" }, "#colleagues"],
    [{ section: "channel", tab: "people", channelId: CHANNEL }, `#channels/${CHANNEL}`],
  ])("writes %j as %j", (route, fragment) => {
    expect(fragmentFor(route)).toBe(fragment);
    expect(parseRoute(fragment)).toEqual(route);
  });

  describe("at start", () => {
    afterEach(() => history.replaceState(null, "", "/"));

    it("rewrites a tasks fragment in place, without a new history entry", () => {
      history.replaceState(null, "", "/index.html?x=1#/tasks");
      const entries = history.length;
      expect(initialRoute()).toEqual({ section: "colleagues", tab: "tasks" });
      expect(location.hash).toBe("#colleagues/tasks");
      expect(location.search).toBe("?x=1");
      expect(history.length).toBe(entries);
    });
  });
});
