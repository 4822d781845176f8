import { describe, expect, it } from "vitest";
import { workbenchTargetDecision, type TargetInputs } from "./workbenchTarget";

const selected = { place: "chat" as const, sessionId: "s1", cwd: "/home/u/.tavo/workspace", personalSpace: true, shown: true };

describe("the workbench target", () => {
  it.each<[string, TargetInputs, object]>([
    ["outside the personal Space", { personal: false, selected }, { refuse: "inboxDeliverablesPersonalError" }],
    ["a shown personal conversation", { personal: true, selected }, { use: { place: "chat", sessionId: "s1", cwd: selected.cwd } }],
    ["a project conversation", { personal: true, selected: { ...selected, place: "projects" } }, { use: { place: "projects", sessionId: "s1", cwd: selected.cwd } }],
    ["a conversation not shown in its zone", { personal: true, selected: { ...selected, shown: false } }, { openAssistant: true }],
    ["a company conversation while personal is active", { personal: true, selected: { ...selected, personalSpace: false } }, { openAssistant: true }],
    ["no conversation", { personal: true, selected: null }, { openAssistant: true }],
  ])("%s", (_, inputs, decision) => {
    expect(workbenchTargetDecision(inputs)).toEqual(decision);
  });
});
