// The first frame every connection sends, word for word.
export function initializeFrameText(token: string): string {
  return JSON.stringify({
    jsonrpc: "2.0",
    id: 1,
    method: "initialize",
    params: {
      token,
      capabilities: {
        client: "tavo-desktop",
        protocolVersion: 1,
        features: [
          "external.sessions.terminal-handoff.v1",
          "external.questions.v1",
          "external.delegated-interaction.v1",
          "agent.delegated-interaction.v1",
          "task.approvals.v1",
        ],
      },
    },
  });
}
