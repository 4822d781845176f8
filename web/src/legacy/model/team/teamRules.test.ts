import { describe, expect, it } from "vitest";
import type { SessionAgentTeam } from "./teamRecords";
import { agentSlug, codeTaskLabel, memberIdForIdentity, memberName, nativeResumeCommand, statusMark, toggleRoomMember, uniqueMemberId } from "./teamRules";
import { teamTexts } from "./teamTexts";

const texts = teamTexts("en");
const team = (names: string[]): SessionAgentTeam => ({ agents: names.map((name) => ({ id: `id-${name}`, name, path: `/root/${name}`, runtime: "tavo" })), rooms: [] });

describe("member ids", () => {
  it.each([
    ["Design Review!", "design_review"],
    ["!!!", "agent_member"],
    ["", "agent_member"],
    // Decomposed accents are characters outside the set like any other.
    ["Café Crème", "cafe_cre_me"],
    ["ﬁle ｗｉｄｅ", "file_wide"],
    ["42 answers", "agent_42_answers"],
    ["-dash-", "agent_-dash-"],
    ["a".repeat(60), "a".repeat(40)],
    ["研究员", "agent_member"],
  ])("%j becomes %j", (text, slug) => {
    expect(agentSlug(text)).toBe(slug);
  });

  it.each([
    [[], "agent_member"],
    [["agent_member"], "agent_member_2"],
    [["agent_member", "agent_member_2"], "agent_member_3"],
    [["agent_member", "agent_member_3"], "agent_member_2"],
  ])("with %j taken, the next is %j", (taken, id) => {
    expect(uniqueMemberId("Agent Member", team(taken))).toBe(id);
  });

  it("cuts a long taken name to 44 characters before the counter", () => {
    const long = `b${"x".repeat(39)}`;
    expect(uniqueMemberId(long, team([long]))).toBe(`${long}_2`);
  });

  it("takes the member id from the chosen identity's name", () => {
    const agents = [{ ref: "main", name: "Tavo" }, { ref: "global:mira", name: "Mira Lane" }];
    expect(["main", "global:mira", "gone"].map((identity) => memberIdForIdentity(identity, agents))).toEqual(["tavo", "mira_lane", "agent_member"]);
  });
});

describe("room choices", () => {
  it("ignores an eighth member and unticks a chosen one", () => {
    const seven = ["a", "b", "c", "d", "e", "f", "g"];
    expect(toggleRoomMember(seven, "h")).toEqual(seven);
    expect(toggleRoomMember(seven, "c")).toEqual(["a", "b", "d", "e", "f", "g"]);
    expect(toggleRoomMember(["a"], "b")).toEqual(["a", "b"]);
  });
});

describe("names shown for paths", () => {
  const withRole: SessionAgentTeam = {
    agents: [
      { id: "1", name: "reviewer", path: "/root/reviewer", role: { ref: "global:mira" } },
      { id: "2", name: "helper", path: "/root/helper", role: { ref: "global:gone" } },
      { id: "3", name: "plain", path: "/root/plain" },
      { id: "4", name: "named", path: "/root/named", role: { ref: "global:kai" } },
    ],
    rooms: [],
  };
  const agents = [
    { ref: "global:mira", name: "mira", identity: { displayName: "Mira Lane" } },
    { ref: "global:kai", name: "Kai" },
  ];
  it.each([
    ["/root", "You"],
    ["/root/reviewer", "Mira Lane"],
    ["/root/named", "Kai"],
    ["/root/helper", "helper"],
    ["/root/plain", "plain"],
    ["/root/team/left", "left"],
    ["/", "/"],
  ])("%j shows %j", (path, name) => {
    expect(memberName(path, withRole, agents, texts)).toBe(name);
  });
});

describe("code tasks", () => {
  it.each([
    ["codex", "/home/ada/app", "thread-1.2:3_x", "tavo coding resume thread-1.2:3_x"],
    ["claude", "/home/ada/app", "it's; rm -rf ~", `tavo coding resume 'it'"'"'s; rm -rf ~'`],
    ["pi", "/home/ada/app", "$(reboot)", "tavo coding resume '$(reboot)'"],
    ["codex", "/home/ada/o'neil app", undefined, `cd '/home/ada/o'"'"'neil app' && codex resume --all`],
    ["claude", "/home/ada/app", "", "cd '/home/ada/app' && claude --resume"],
    ["pi", "/home/ada/app", undefined, null],
    ["constructor", "/home/ada/app", undefined, null],
  ])("%s in %j with id %j resumes with %j", (runtime, cwd, id, command) => {
    expect(nativeResumeCommand(runtime, cwd, id)).toBe(command);
  });

  it.each([
    ["codex", "Codex engine"],
    ["claude", "Claude Code engine"],
    ["pi", "pi"],
  ])("a %s task is labelled %j", (runtime, label) => {
    expect(codeTaskLabel(runtime, texts)).toBe(label);
  });

  it.each([
    ["working", "active"],
    ["queued", "active"],
    ["stopping", "active"],
    ["completed", "complete"],
    ["interrupted", "stopped"],
    [undefined, "stopped"],
  ])("status %j is %s", (status, mark) => {
    expect(statusMark(status)).toBe(mark);
  });
});
