// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { renderDom, type Rendered } from "../../../testing/renderDom";
import { fakeDock } from "../../model/dock/testing/fakeDockHost";
import { deliverableTab } from "../../model/office/deliverableTab";
import type { ArtifactDetails } from "../../model/office/officeRecords";
import { OFFICE_OWNER, OfficeDock } from "./OfficeDock";

let rendered: Rendered | null = null;
afterEach(async () => {
  await rendered?.unmount();
  rendered = null;
});

const DETAILS: ArtifactDetails = { artifactId: "deck-1", title: "Q1 plan", kind: "presentation", revisionId: "rev-1", revisionCreatedAt: "", extension: ".kpres", byteSize: 0, sha256: "", project: null };

describe("the office zone's dock", () => {
  it("shows the office home until the office has a tab, and again while the person hides the dock", async () => {
    const { dock } = fakeDock();
    const homes: Array<[number, boolean]> = [];
    let toggle: () => void = () => undefined;
    const home = (count: number, visible: boolean, onToggle: () => void) => {
      homes.push([count, visible]);
      toggle = onToggle;
      return <p className="home-probe" />;
    };
    rendered = await renderDom(<OfficeDock dock={dock} locale="en" home={home} />);
    const { container } = rendered;
    expect([container.querySelector(".home-probe") !== null, homes.at(-1)]).toEqual([true, [0, false]]);

    const tab = deliverableTab(null, DETAILS);
    expect([tab.id, tab.owner]).toEqual(["artifact:office:deck-1", { place: "office", artifactId: "deck-1", revisionId: "rev-1" }]);
    await act(async () => dock.openAndActivate(tab));
    expect(container.querySelector(".extension-dock[data-placement=full] [role=tab]")?.textContent).toBe("Q1 plan");

    await act(async () => dock.setDockVisible(OFFICE_OWNER, false));
    expect([container.querySelector(".extension-dock"), homes.at(-1)]).toEqual([null, [1, false]]);
    await act(async () => toggle());
    expect(container.querySelector(".extension-dock")).not.toBeNull();
  });
});
