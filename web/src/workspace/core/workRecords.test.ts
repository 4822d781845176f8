import { describe, expect, it } from "vitest";
import { readWorkRecords } from "./workRecords";

describe("work records", () => {
  const record = { taskId: "t1", objective: "Report", status: "running", colleague: "Mira" };

  it.each([
    ["a list", [record]],
    ["a list under tasks", { tasks: [record] }],
  ])("reads %s and leaves out records without a task id", (_name, answer) => {
    const withBad = Array.isArray(answer) ? [...answer, { taskId: "" }, { status: "x" }, 3] : { tasks: [...answer.tasks, { taskId: 9 }] };
    expect(readWorkRecords(withBad)).toEqual([record]);
  });

  it("fills missing texts and refuses an answer that is no list", () => {
    expect(readWorkRecords([{ taskId: "t2", status: 4 }])).toEqual([{ taskId: "t2", objective: "", status: "", colleague: "" }]);
    expect(readWorkRecords({ tasks: "none" })).toBeNull();
    expect(readWorkRecords(null)).toBeNull();
  });
});
