// @vitest-environment happy-dom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { loadCatalogues } from "../../../../i18n/catalogues";
import { settle } from "../../../../testing/renderDom";
import { MessageKeyError } from "../../../core/errors";
import type { WorkspaceModel } from "../../../model/WorkspaceModel";
import { ToolSourceReviewPanel } from "./ToolSourceReviewPanel";

beforeAll(() => loadCatalogues("en", ["ws"]));
afterEach(cleanup);

function show(failure: Error) {
  const model = { mcpReviews: vi.fn(async () => Promise.reject(failure)), cancelMcpReview: vi.fn(async () => {}) };
  render(
    <ToolSourceReviewPanel
      model={model as unknown as WorkspaceModel}
      workspaceId="ws_a"
      generation="g1"
      blocked={false}
      onOpenChange={() => {}}
      onDecided={() => {}}
    />,
  );
}

describe("the review panel", () => {
  it.each([
    [new MessageKeyError("ws.mcpReview.owner_required"), "Reviews are made from Tavo's own conversation. Close Settings, choose Tavo at the top of the sidebar, then open Settings › Plugins & MCP again."],
    [new Error("socket closed"), "Open the main Tavo conversation and reload to read current review status."],
  ])("says what to do when the list cannot be read (%s)", async (failure, text) => {
    show(failure);
    await settle();
    expect(screen.getByRole("alert").textContent).toBe(text);
  });
});
