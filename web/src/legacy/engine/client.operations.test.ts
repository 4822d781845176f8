import { describe, expect, it } from "vitest";
import type { EngineClient } from "./client";
import { ENGINE_METHODS } from "./testing/engineMethods";
import { ScriptedEngine, type Handshake } from "./testing/scriptedEngine";

const UUID = expect.stringMatching(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
const ALL_FEATURES = [
  "task.approvals.v1",
  "coding.settings.v1",
  "workspace.collaboration.v1",
  "workspace.collaboration.history.v1",
  "workspace.collaboration.members.v1",
  "workspace.collaboration.mentions.v1",
];
const CODING_SETTINGS = {
  version: 1,
  revision: 4,
  executor: "pi",
  effectiveExecutor: "pi",
  recommendedExecutor: "opencode",
  executorEditable: true,
  experimental: false,
};
const EXPORT = { artifactId: "a1", revisionId: "r1", validationReportId: "v1", destinationPath: "/out/deck.pdf" };
const ATTACH = { mode: "interactive", takeover: true, cols: 80, rows: 24 };

// An engine that serves every method and feature and answers each call.
async function servingEngine(shape: Handshake = {}): Promise<ScriptedEngine> {
  const engine = new ScriptedEngine();
  await engine.connectAndInitialize({ methods: ENGINE_METHODS, features: ALL_FEATURES, eventStream: null, ...shape });
  for (const method of ENGINE_METHODS) engine.methods[method] ??= () => ({ result: {} });
  engine.methods["settings.coding.get"] = () => ({ result: CODING_SETTINGS });
  engine.methods["settings.coding.update"] = () => ({ result: CODING_SETTINGS });
  engine.methods["automation.run"] = () => ({ result: { ok: true } });
  engine.methods["external.sessions.terminal.attach"] = () => ({ result: { streamId: "t", nextInputSeq: 4 } });
  return engine;
}

type Row = [string, (client: EngineClient) => Promise<unknown>, string, Record<string, unknown>];

const OPERATIONS: Row[] = [
  ["listSessions", (c) => c.listSessions("/p"), "session.list", { cwd: "/p" }],
  ["listSessions without a folder", (c) => c.listSessions(), "session.list", {}],
  ["createSession", (c) => c.createSession({ cwd: "/p", approval: "suggest", agentRef: "agent-1" }), "session.create", { cwd: "/p", approval: "suggest", agentRef: "agent-1" }],
  ["resumeSession with task approvals", (c) => c.resumeSession("s", "full-auto"), "session.resume", { sessionId: "s" }],
  ["readSession", (c) => c.readSession("s"), "session.history", { sessionId: "s" }],
  ["submit with every member", (c) => c.submit({ sessionId: "s", text: "hi", attachments: [{ path: "/a.png" }], mode: "start_if_idle", expectedTurnId: "t", expectedModel: "m", expectedEffort: "high", newTask: true, commandId: "c" }), "session.submit", { sessionId: "s", text: "hi", attachments: [{ path: "/a.png" }], mode: "start_if_idle", expectedTurnId: "t", expectedModel: "m", expectedEffort: "high", newTask: true, commandId: "c" }],
  ["submit with the default mode and a model without effort", (c) => c.submit({ sessionId: "s", text: "hi", mode: "start_or_steer", expectedModel: "m", newTask: false }), "session.submit", { sessionId: "s", text: "hi", expectedModel: "m", expectedEffort: "" }],
  ["send", (c) => c.send({ sessionId: "s", text: "hi", attachments: [], commandId: "c" }), "session.send", { sessionId: "s", text: "hi", attachments: [], commandId: "c" }],
  ["steer", (c) => c.steer({ sessionId: "s", text: "also", expectedTurnId: "t" }), "session.steer", { sessionId: "s", text: "also", expectedTurnId: "t" }],
  ["interrupt", (c) => c.interrupt("s"), "session.interrupt", { sessionId: "s" }],
  ["setSessionModel", (c) => c.setSessionModel("s", "m", "low"), "session.set-model", { sessionId: "s", model: "m", effort: "low" }],
  ["setSessionApproval", (c) => c.setSessionApproval("s", "auto-edit"), "session.set-approval", { sessionId: "s", approval: "auto-edit" }],
  ["sessionContext", (c) => c.sessionContext("s"), "session.context", { sessionId: "s" }],
  ["compactSession", (c) => c.compactSession("s"), "session.compact", { sessionId: "s" }],
  ["rewindSession", (c) => c.rewindSession("s", 2), "session.rewind", { sessionId: "s", n: 2 }],
  ["forkSession", (c) => c.forkSession("s", { targetProfileId: "p", targetModel: "m", targetSpaceId: "sp", transferHistory: true }), "session.fork", { sessionId: "s", targetProfileId: "p", targetModel: "m", targetSpaceId: "sp", transferHistory: true }],
  ["deleteSession", (c) => c.deleteSession("s"), "session.delete", { sessionId: "s" }],
  ["archiveSession", (c) => c.archiveSession("s"), "session.archive", { sessionId: "s", archived: true }],
  ["archiveSession to restore", (c) => c.archiveSession("s", false), "session.archive", { sessionId: "s", archived: false }],
  ["renameSession", (c) => c.renameSession("s", "Plans"), "session.rename", { sessionId: "s", title: "Plans" }],
  ["getConversationCodingLink", (c) => c.getConversationCodingLink("s"), "session.coding-link.get", { sessionId: "s" }],
  ["setConversationCodingLink", (c) => c.setConversationCodingLink("s", "x", 3), "session.coding-link.set", { sessionId: "s", targetSessionId: "x", expectedRevision: 3 }],
  ["listSessionAgentTeam", (c) => c.listSessionAgentTeam("s"), "session.agents.list", { sessionId: "s" }],
  ["spawnSessionAgent with a command id", (c) => c.spawnSessionAgent({ sessionId: "s", role: "critic", commandId: "c" }), "session.agents.spawn", { sessionId: "s", role: "critic", commandId: "c" }],
  ["messageSessionAgent", (c) => c.messageSessionAgent({ sessionId: "s", target: "a", text: "go" }), "session.agents.message", { sessionId: "s", target: "a", text: "go", commandId: UUID }],
  ["interruptSessionAgent", (c) => c.interruptSessionAgent("s", "a"), "session.agents.interrupt", { sessionId: "s", target: "a" }],
  ["createAgentRoom", (c) => c.createAgentRoom({ sessionId: "s", room: "r" }), "session.agent-rooms.create", { sessionId: "s", room: "r", commandId: UUID }],
  ["readAgentRoom", (c) => c.readAgentRoom("s", "r"), "session.agent-rooms.read", { sessionId: "s", room: "r", limit: 50 }],
  ["postAgentRoom", (c) => c.postAgentRoom({ sessionId: "s", room: "r", body: "hi" }), "session.agent-rooms.post", { sessionId: "s", room: "r", body: "hi", commandId: UUID }],
  ["closeAgentRoom", (c) => c.closeAgentRoom("s", "r"), "session.agent-rooms.close", { sessionId: "s", room: "r" }],
  ["revokeTaskApproval", (c) => c.revokeTaskApproval("s", "c"), "session.task-approval.revoke", { sessionId: "s", commandId: "c" }],
  ["approvalReply", (c) => c.approvalReply("ap", true, false), "approval.reply", { approvalId: "ap", allow: true, always: false }],
  ["approveForTask", (c) => c.approveForTask("ap", "s", "c"), "approval.reply", { approvalId: "ap", sessionId: "s", scope: "session", allow: true, forTask: true, commandId: "c" }],
  ["replyAgentQuestion cancelled", (c) => c.replyAgentQuestion({ questionId: "q", sessionId: "s", turnId: "t", answers: {}, commandId: "c", cancelled: true }), "agent.question.reply", { questionId: "q", sessionId: "s", turnId: "t", answers: {}, commandId: "c", cancelled: true }],
  ["replyExternalQuestion", (c) => c.replyExternalQuestion({ questionId: "q", sessionId: "s", turnId: "t", answers: { a: ["yes"] }, commandId: "c", cancelled: false }), "external.question.reply", { questionId: "q", sessionId: "s", turnId: "t", answers: { a: ["yes"] }, commandId: "c" }],
  ["replyAgentApproval", (c) => c.replyAgentApproval({ approvalId: "ap", sessionId: "s", turnId: "t", allow: false }), "agent.approval.reply", { approvalId: "ap", sessionId: "s", turnId: "t", allow: false }],
  ["replyExternalApproval", (c) => c.replyExternalApproval({ approvalId: "ap", sessionId: "s", turnId: "t", allow: true, commandId: "c" }), "external.approval.reply", { approvalId: "ap", sessionId: "s", turnId: "t", allow: true, commandId: "c" }],
  ["listExternalSources", (c) => c.listExternalSources(), "external.sources.list", {}],
  ["listExternalSessions", (c) => c.listExternalSessions({ sourceId: "codex", search: "fix" }), "external.sessions.list", { sourceId: "codex", limit: 100, search: "fix" }],
  ["createExternalSession", (c) => c.createExternalSession({ cwd: "/p", agentKind: "codex", launch: { model: "m" } }), "external.sessions.create", { sourceId: "runtime", cwd: "/p", agentKind: "codex", launch: { model: "m" } }],
  ["readExternalSession", (c) => c.readExternalSession("x"), "external.sessions.read", { sessionId: "x" }],
  ["resumeExternalSession", (c) => c.resumeExternalSession("x"), "external.sessions.resume", { sessionId: "x" }],
  ["forkExternalSession", (c) => c.forkExternalSession("x"), "external.sessions.fork", { sessionId: "x" }],
  ["submitExternalSession", (c) => c.submitExternalSession("x", "hi", "c"), "external.sessions.submit", { sessionId: "x", text: "hi", commandId: "c" }],
  ["steerExternalSession", (c) => c.steerExternalSession("x", "more", "t", "c"), "external.sessions.steer", { sessionId: "x", text: "more", expectedTurnId: "t", commandId: "c" }],
  ["interruptExternalSession", (c) => c.interruptExternalSession("x"), "external.sessions.interrupt", { sessionId: "x" }],
  ["removeExternalSession", (c) => c.removeExternalSession("x"), "external.sessions.remove", { sessionId: "x" }],
  ["terminalSnapshot", (c) => c.terminalSnapshot("x"), "external.sessions.terminal.snapshot", { sessionId: "x" }],
  ["terminalInput", (c) => c.terminalInput("x", "ls\n"), "external.sessions.terminal.input", { sessionId: "x", text: "ls\n" }],
  ["terminalKey", (c) => c.terminalKey("x", "Enter"), "external.sessions.terminal.key", { sessionId: "x", key: "Enter" }],
  ["attachTerminal", (c) => c.attachTerminal("x", ATTACH), "external.sessions.terminal.attach", { sessionId: "x", ...ATTACH }],
  ["terminalRawInput", (c) => c.terminalRawInput("t", "q"), "external.sessions.terminal.raw-input", { streamId: "t", text: "q" }],
  ["terminalResize", (c) => c.terminalResize("t", 100, 30), "external.sessions.terminal.resize", { streamId: "t", cols: 100, rows: 30 }],
  ["terminalScroll", (c) => c.terminalScroll("t", "up", 5), "external.sessions.terminal.scroll", { streamId: "t", direction: "up", lines: 5 }],
  ["readyTerminalHandoff", async (c) => (await c.attachTerminal("x", ATTACH), c.readyTerminalHandoff("t", "h")), "external.sessions.terminal.handoff-ready", { streamId: "t", handoffId: "h", throughInputSeq: 3 }],
  ["releaseTerminal", (c) => c.releaseTerminal("t"), "external.sessions.terminal.release", { streamId: "t" }],
  ["openTerminalInWezTerm", (c) => c.openTerminalInWezTerm("x", true), "external.sessions.terminal.open-wezterm", { sessionId: "x", takeover: true }],
  ["listAgents for a conversation", (c) => c.listAgents({ sessionId: "s" }), "agents.list", { sessionId: "s" }],
  ["createAgent", (c) => c.createAgent({ name: "Ada" }, { cwd: "/p" }), "agents.create", { name: "Ada", cwd: "/p" }],
  ["updateAgentProfile", (c) => c.updateAgentProfile({ ref: "a", expectedRevision: 2, name: "Ada" }, { sessionId: "s" }), "agents.update-profile", { ref: "a", expectedRevision: 2, name: "Ada", sessionId: "s" }],
  ["setAgentRuntime", (c) => c.setAgentRuntime({ ref: "a", expectedRevision: 2, runtimeId: "codex" }, { cwd: "/p" }), "agents.set-runtime", { ref: "a", expectedRevision: 2, runtimeId: "codex", cwd: "/p" }],
  ["archiveAgent", (c) => c.archiveAgent({ ref: "a", expectedRevision: 2 }), "agents.archive", { ref: "a", expectedRevision: 2 }],
  ["listSpaces", (c) => c.listSpaces("/p"), "spaces.list", { cwd: "/p" }],
  ["useSpace", (c) => c.useSpace("sp", "/p"), "spaces.use", { spaceId: "sp", cwd: "/p" }],
  ["listCollaborationWorkspaces", (c) => c.listCollaborationWorkspaces("cur"), "workspace.collaboration.list", { cursor: "cur" }],
  ["listCollaborationMembers", (c) => c.listCollaborationMembers({ workspaceId: "w", accountScope: "acct" }), "workspace.collaboration.members", { workspaceId: "w", accountScope: "acct" }],
  ["readCollaborationHistory", (c) => c.readCollaborationHistory({ workspaceId: "w", channelId: "ch", accountScope: "acct", before: "b" }), "workspace.collaboration.history", { workspaceId: "w", channelId: "ch", accountScope: "acct", before: "b" }],
  ["bootstrapCollaborationWorkspace", (c) => c.bootstrapCollaborationWorkspace("w", "acct"), "workspace.collaboration.bootstrap", { workspaceId: "w", accountScope: "acct" }],
  ["syncCollaborationWorkspace", (c) => c.syncCollaborationWorkspace("w", "cur", "acct"), "workspace.collaboration.sync", { workspaceId: "w", cursor: "cur", accountScope: "acct" }],
  ["sendCollaborationMessage", (c) => c.sendCollaborationMessage({ workspaceId: "w", channelId: "ch", body: "hi", idempotencyKey: "k", accountScope: "acct" }), "workspace.collaboration.send", { workspaceId: "w", channelId: "ch", body: "hi", idempotencyKey: "k", accountScope: "acct" }],
  ["sendCollaborationMentionedMessage", (c) => c.sendCollaborationMentionedMessage({ workspaceId: "w", channelId: "ch", body: "hi", mentions: ["m"] }), "workspace.collaboration.send-with-mentions", { workspaceId: "w", channelId: "ch", body: "hi", mentions: ["m"] }],
  ["createCollaborationChannel", (c) => c.createCollaborationChannel({ workspaceId: "w", slug: "ops", displayName: "Ops" }), "workspace.collaboration.create-channel", { workspaceId: "w", slug: "ops", displayName: "Ops" }],
  ["listPlugins", (c) => c.listPlugins(), "plugins.list", {}],
  ["setPlugin", (c) => c.setPlugin("browser", false), "plugins.set", { name: "browser", enabled: false }],
  ["listSkills", (c) => c.listSkills("/p"), "skills.list", { cwd: "/p" }],
  ["listModels", (c) => c.listModels({ sessionId: "s" }), "models.list", { sessionId: "s" }],
  ["filesSearch", (c) => c.filesSearch("read", "s"), "files.search", { query: "read", sessionId: "s", limit: 8 }],
  ["projectPanels", (c) => c.projectPanels("s"), "project.panels", { sessionId: "s" }],
  ["getCodingSettings", (c) => c.getCodingSettings("/p"), "settings.coding.get", { cwd: "/p" }],
  ["updateCodingSettings", (c) => c.updateCodingSettings({ executor: "codex", expectedRevision: 4 }, "/p"), "settings.coding.update", { executor: "codex", expectedRevision: 4, cwd: "/p" }],
  ["getComputerSettings", (c) => c.getComputerSettings("/p"), "settings.computer.get", { cwd: "/p" }],
  ["saveComputerSettings", (c) => c.saveComputerSettings("ask", ["Files"], "/p"), "settings.computer.save", { mode: "ask", apps: ["Files"], cwd: "/p" }],
  ["installCoreBrowser", (c) => c.installCoreBrowser(), "settings.computer.browser.install", {}],
  ["getDecisionSettings", (c) => c.getDecisionSettings(), "settings.decision.get", {}],
  ["saveDecisionSettings", (c) => c.saveDecisionSettings({ engine: "zeda" }, "/p"), "settings.decision.save", { engine: "zeda", cwd: "/p" }],
  ["testDecisionSettings", (c) => c.testDecisionSettings({ engine: "zeda" }), "settings.decision.test", { engine: "zeda" }],
  ["prepareZedaRuntime", (c) => c.prepareZedaRuntime(true), "settings.decision.zeda.prepare", { confirmDownload: true }],
  ["listProviderSettings", (c) => c.listProviderSettings("/p"), "settings.providers.list", { cwd: "/p" }],
  ["testProviderSettings", (c) => c.testProviderSettings({ provider: "x" }), "settings.providers.test", { provider: "x" }],
  ["saveProviderSettings", (c) => c.saveProviderSettings({ provider: "x" }, "/p"), "settings.providers.save", { provider: "x", cwd: "/p" }],
  ["testVisionSettings", (c) => c.testVisionSettings({ model: "v" }), "settings.vision.test", { model: "v" }],
  ["saveVisionSettings", (c) => c.saveVisionSettings({ model: "v" }, "/p"), "settings.vision.save", { model: "v", cwd: "/p" }],
  ["createProviderConnection", (c) => c.createProviderConnection({ label: "Work" }, "/p"), "settings.providers.connections.create", { label: "Work", cwd: "/p" }],
  ["testProviderConnection", (c) => c.testProviderConnection("c1"), "settings.providers.connections.test", { id: "c1" }],
  ["useProviderConnection", (c) => c.useProviderConnection("c1", "/p"), "settings.providers.connections.use", { id: "c1", cwd: "/p" }],
  ["removeProviderConnection", (c) => c.removeProviderConnection("c1"), "settings.providers.connections.remove", { id: "c1" }],
  ["saveProviderFailover", (c) => c.saveProviderFailover(["c1", "c2"], "/p"), "settings.providers.failover.save", { connectionIds: ["c1", "c2"], cwd: "/p" }],
  ["unpinProjectProfile", (c) => c.unpinProjectProfile("/p"), "settings.profiles.unpin", { cwd: "/p" }],
  ["listGatewayStatuses", (c) => c.listGatewayStatuses(), "settings.gateways.list", {}],
  ["startGateway", (c) => c.startGateway("telegram"), "settings.gateways.start", { platform: "telegram" }],
  ["stopGateway", (c) => c.stopGateway("telegram"), "settings.gateways.stop", { platform: "telegram" }],
  ["testGateway", (c) => c.testGateway("telegram"), "settings.gateways.test", { platform: "telegram" }],
  ["approveGatewayAuthorization", (c) => c.approveGatewayAuthorization("telegram", "r1"), "settings.gateways.authorization.approve", { platform: "telegram", requestId: "r1" }],
  ["saveFeishuGatewayCredentials", (c) => c.saveFeishuGatewayCredentials({ appId: "a", appSecret: "s" }), "settings.gateways.credentials.save", { appId: "a", appSecret: "s", platform: "feishu" }],
  ["removeStoredFeishuGatewayCredentials", (c) => c.removeStoredFeishuGatewayCredentials(), "settings.gateways.credentials.remove", { platform: "feishu" }],
  ["startGatewayLogin", (c) => c.startGatewayLogin("wechat"), "settings.gateways.login.start", { platform: "wechat" }],
  ["gatewayLoginStatus", (c) => c.gatewayLoginStatus("weixin", "l1"), "settings.gateways.login.status", { platform: "weixin", id: "l1" }],
  ["cancelGatewayLogin", (c) => c.cancelGatewayLogin("weixin", "l1"), "settings.gateways.login.cancel", { platform: "weixin", id: "l1" }],
  ["getWechatGroupScene", (c) => c.getWechatGroupScene("/p"), "settings.wechat-group.get", { cwd: "/p" }],
  ["saveWechatGroupScene with defaults", (c) => c.saveWechatGroupScene({ agentRef: "a" }), "settings.wechat-group.save", { agentRef: "a", mode: "assist", managedTrigger: "mention", managedMentionName: "" }],
  ["prepareWechatGroupScene", (c) => c.prepareWechatGroupScene(), "settings.wechat-group.prepare", {}],
  ["requestWechatGroupPermissions", (c) => c.requestWechatGroupPermissions("/p"), "settings.wechat-group.permissions.request", { cwd: "/p" }],
  ["startWechatGroupScene", (c) => c.startWechatGroupScene(true, false, "/p"), "settings.wechat-group.start", { confirmGroup: true, confirmManaged: false, cwd: "/p" }],
  ["stopWechatGroupScene", (c) => c.stopWechatGroupScene(), "settings.wechat-group.stop", {}],
  ["scanWechatGroupScene", (c) => c.scanWechatGroupScene(), "settings.wechat-group.scan", {}],
  ["draftWechatGroupReply", (c) => c.draftWechatGroupReply("scan-1"), "settings.wechat-group.reply", { scanId: "scan-1" }],
  ["fillWechatGroupDraft", (c) => c.fillWechatGroupDraft("d1"), "settings.wechat-group.fill", { draftId: "d1" }],
  ["listOrganizationConnections", (c) => c.listOrganizationConnections(), "settings.organizations.list", {}],
  ["enrollOrganizationConnection", (c) => c.enrollOrganizationConnection({ code: "join" }, "/p"), "settings.organizations.enroll", { code: "join", cwd: "/p" }],
  ["useOrganizationConnection", (c) => c.useOrganizationConnection("o1"), "settings.organizations.use", { id: "o1" }],
  ["removeOrganizationConnection", (c) => c.removeOrganizationConnection("o1"), "settings.organizations.remove", { id: "o1" }],
  ["checkOrganizationConnection", (c) => c.checkOrganizationConnection("o1", "/p"), "settings.organizations.check", { id: "o1", cwd: "/p" }],
  ["mobileCompanionStatus", (c) => c.mobileCompanionStatus(), "mobile.status", {}],
  ["createMobileDesktopAuthorization", (c) => c.createMobileDesktopAuthorization(), "mobile.authorization.create", {}],
  ["mobileDesktopAuthorizationStatus", (c) => c.mobileDesktopAuthorizationStatus(), "mobile.authorization.status", {}],
  ["createMobilePairing", (c) => c.createMobilePairing(), "mobile.pairing.create", {}],
  ["inspectMobilePairing", (c) => c.inspectMobilePairing("ch"), "mobile.pairing.status", { challengeId: "ch" }],
  ["decideMobilePairing", (c) => c.decideMobilePairing("ch", true), "mobile.pairing.decide", { challengeId: "ch", approved: true }],
  ["mobileSessionPublications", (c) => c.mobileSessionPublications(), "mobile.publications.list", {}],
  ["publishMobileSession", (c) => c.publishMobileSession("s", { reply: true }), "mobile.publications.publish", { sessionId: "s", capabilities: { reply: true } }],
  ["unpublishMobileSession", (c) => c.unpublishMobileSession("s"), "mobile.publications.unpublish", { sessionId: "s" }],
  ["listLearnings", (c) => c.listLearnings("/p"), "learning.list", { cwd: "/p", limit: 1000 }],
  ["reviewLearning", (c) => c.reviewLearning("l1", "accept", 2, "/p"), "learning.review", { id: "l1", decision: "accept", expectedRevision: 2, cwd: "/p" }],
  ["submitOrganizationLearning", (c) => c.submitOrganizationLearning("l1"), "learning.submit", { id: "l1" }],
  ["syncOrganizationLearnings", (c) => c.syncOrganizationLearnings("/p"), "learning.sync", { cwd: "/p" }],
  ["listDeskConnections", (c) => c.listDeskConnections(), "desk.connections.list", {}],
  ["deskSnapshot", (c) => c.deskSnapshot("p1", "open"), "desk.snapshot", { profileId: "p1", state: "open" }],
  ["getDeskTask", (c) => c.getDeskTask("p1", "t1"), "desk.task.get", { profileId: "p1", taskId: "t1" }],
  ["createDeskTask", (c) => c.createDeskTask("p1", { title: "Review" }), "desk.task.create", { title: "Review", profileId: "p1" }],
  ["claimDeskTask", (c) => c.claimDeskTask("p1", "t1"), "desk.task.claim", { profileId: "p1", taskId: "t1" }],
  ["ackDeskTask", (c) => c.ackDeskTask("p1", "t1"), "desk.task.ack", { profileId: "p1", taskId: "t1" }],
  ["transitionDeskTask", (c) => c.transitionDeskTask("p1", "t1", { to: "review" }), "desk.task.transition", { to: "review", profileId: "p1", taskId: "t1" }],
  ["completeDeskTask", (c) => c.completeDeskTask("p1", "t1", { summary: "done" }), "desk.task.complete", { summary: "done", profileId: "p1", taskId: "t1" }],
  ["cancelDeskTask", (c) => c.cancelDeskTask("p1", "t1", "not needed", 7), "desk.task.cancel", { detail: "not needed", claimFence: 7, profileId: "p1", taskId: "t1" }],
  ["commentDeskTask", (c) => c.commentDeskTask("p1", "t1", "hi"), "desk.task.comment", { body: "hi", profileId: "p1", taskId: "t1" }],
  ["taskbusRequest", (c) => c.taskbusRequest("p1", "sp", "list"), "desk.taskbus.request", { profileId: "p1", spaceId: "sp", operation: "list", input: {} }],
  ["mailConnections", (c) => c.mailConnections("p1", "sp"), "mail.connections.list", { profileId: "p1", spaceId: "sp" }],
  ["mailRuntimeStatus", (c) => c.mailRuntimeStatus("p1", "sp"), "mail.runtime.status", { profileId: "p1", spaceId: "sp" }],
  ["mailCommand", (c) => c.mailCommand("p1", "sp", "sync", { folder: "inbox" }), "mail.command", { profileId: "p1", spaceId: "sp", operation: "sync", input: { folder: "inbox" } }],
  ["mailAuthStatus", (c) => c.mailAuthStatus("p1", "sp"), "mail.auth.status", { profileId: "p1", spaceId: "sp" }],
  ["listAutomation", (c) => c.listAutomation(), "automation.list", {}],
  ["addAutomation", (c) => c.addAutomation({ name: "Daily", schedule: "0 9 * * *", task: "sum up" }), "automation.add", { name: "Daily", schedule: "0 9 * * *", task: "sum up" }],
  ["addAutomationDraft", (c) => c.addAutomationDraft({ name: "Daily", schedule: "0 9 * * *", task: "sum up", tz: "UTC", ownerBotId: "b", sessionId: "s" }), "automation.add", { name: "Daily", schedule: "0 9 * * *", task: "sum up", tz: "UTC", ownerBotId: "b", sessionId: "s", mode: "print" }],
  ["validateAutomationSchedule", (c) => c.validateAutomationSchedule("0 9 * * *", "UTC"), "automation.validate", { schedule: "0 9 * * *", tz: "UTC" }],
  ["updateAutomation", (c) => c.updateAutomation("j1", { name: "Weekly" }), "automation.update", { name: "Weekly", id: "j1" }],
  ["runAutomation", (c) => c.runAutomation("j1"), "automation.run", { id: "j1" }],
  ["toggleAutomation", (c) => c.toggleAutomation("j1", true), "automation.toggle", { id: "j1", enabled: true }],
  ["deleteAutomation", (c) => c.deleteAutomation("j1", "b"), "automation.delete", { id: "j1", ownerBotId: "b" }],
  ["installAutomationScheduler", (c) => c.installAutomationScheduler(), "automation.scheduler.install", {}],
  ["listArtifacts", (c) => c.listArtifacts(), "artifact.list", {}],
  ["importArtifact", (c) => c.importArtifact("/in/report.docx"), "artifact.import", { sourcePath: "/in/report.docx" }],
  ["getArtifact", (c) => c.getArtifact("a1"), "artifact.get", { artifactId: "a1" }],
  ["listArtifactRevisions", (c) => c.listArtifactRevisions("a1"), "artifact.revisions", { artifactId: "a1" }],
  ["validateArtifact", (c) => c.validateArtifact("a1", "r1"), "artifact.validate", { artifactId: "a1", revisionId: "r1" }],
  ["exportArtifact", (c) => c.exportArtifact(EXPORT), "artifact.export", EXPORT],
  ["createPresentation", (c) => c.createPresentation(), "presentation.create", {}],
  ["importPresentation", (c) => c.importPresentation("/in/deck.kpres", "presentation"), "presentation.import", { sourcePath: "/in/deck.kpres", kind: "presentation" }],
  ["updatePresentation", (c) => c.updatePresentation("a1", "r1", { slides: [] }), "presentation.update", { artifactId: "a1", baseRevisionId: "r1", project: { slides: [] } }],
  ["getPresentation", (c) => c.getPresentation("a1"), "presentation.get", { artifactId: "a1" }],
  ["validatePresentation", (c) => c.validatePresentation("a1", "r1"), "presentation.validate", { artifactId: "a1", revisionId: "r1" }],
  ["exportPresentation", (c) => c.exportPresentation(EXPORT, "pdf"), "presentation.export", { ...EXPORT, format: "pdf" }],
  ["renderPresentation", (c) => c.renderPresentation({ slides: [] }), "presentation.render", { project: { slides: [] } }],
  ["getPresentationPreview", (c) => c.getPresentationPreview("a1", "r1"), "presentation.preview", { artifactId: "a1", revisionId: "r1" }],
  ["createPresentationPreviewFile", (c) => c.createPresentationPreviewFile("a1", "r1"), "presentation.preview-file", { artifactId: "a1", revisionId: "r1" }],
];

describe("typed operations", () => {
  it.each(OPERATIONS)("%s sends one frame", async (_name, operation, method, params) => {
    const engine = await servingEngine();
    await operation(engine.client);
    const last = engine.frames().at(-1)!;
    expect(last.method).toBe(method);
    expect(last.params).toEqual(params);
    // Absent members are left out of the text, never sent as null.
    expect(engine.socket.sentText.at(-1)).not.toContain("null");
  });

  it("reaches every engine method", () => {
    const reached = new Set([...OPERATIONS.map(([, , method]) => method), "initialize", "server.shutdown", "events.replay", "events.ack", "events.snapshot"]);
    expect(ENGINE_METHODS).toHaveLength(174);
    expect([...reached].sort()).toEqual([...ENGINE_METHODS].sort());
  });

  it("sends the approval mode on resume only to an engine without task approvals", async () => {
    const engine = await servingEngine({ features: [] });
    await engine.client.resumeSession("s", "full-auto");
    expect(engine.frames("session.resume")[0]?.params).toEqual({ sessionId: "s", approval: "full-auto" });
  });
});
