import { describe, expect, it } from "vitest";
import { abilityAllowed, READ_ONLY, readPublications, withAbility, type Ability, type Capabilities } from "./publications";

const ALL_ON: Capabilities = { read: true, submit: true, interrupt: true, approve: true, terminalObserve: true, terminalControl: true };

describe("switching a published session's abilities", () => {
  it.each([
    ["send on carries interrupt", READ_ONLY, "send", true, { submit: true, interrupt: true }],
    ["send off takes interrupt along", ALL_ON, "send", false, { submit: false, interrupt: false }],
    ["terminal control on turns viewing on", READ_ONLY, "terminalControl", true, { terminalObserve: true, terminalControl: true }],
    ["terminal control off keeps viewing", ALL_ON, "terminalControl", false, { terminalObserve: true, terminalControl: false }],
    ["terminal viewing off turns control off", ALL_ON, "terminalView", false, { terminalObserve: false, terminalControl: false }],
    ["terminal viewing on leaves control off", READ_ONLY, "terminalView", true, { terminalObserve: true, terminalControl: false }],
    ["approvals alone", READ_ONLY, "approve", true, { approve: true, submit: false }],
  ] as const)("%s", (_, from, ability, on, expected) => {
    const next = withAbility(from, ability as Ability, on);
    expect(next).toMatchObject({ ...expected, read: true });
  });
});

describe("what a source allows", () => {
  const source = (submit: boolean, terminalView: boolean, terminalInput: boolean) => ({ submit, terminalView, terminalInput });
  it.each([
    [source(false, true, true), "send", false],
    [source(false, true, true), "approve", false],
    [source(true, false, true), "terminalView", false],
    [source(true, true, false), "terminalControl", false],
    [source(true, true, true), "terminalControl", true],
    [undefined, "send", false],
  ] as const)("%j for %s", (capabilities, ability, allowed) => {
    expect(abilityAllowed(capabilities, ability)).toBe(allowed);
  });
});

describe("the published list", () => {
  it("reads granular records and counts older session ids as read-only", () => {
    expect(readPublications({ protocolVersion: 1, publications: [{ sessionId: "a", capabilities: { submit: true, read: false } }] })?.get("a")).toMatchObject({ read: true, submit: true, interrupt: false });
    expect(readPublications({ protocolVersion: 1, sessionIds: ["b"] })?.get("b")).toEqual(READ_ONLY);
    expect(readPublications({ protocolVersion: 2, publications: [] })).toBeNull();
  });
});
