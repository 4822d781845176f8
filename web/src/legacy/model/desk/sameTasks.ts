// A board read again mostly holds the same tasks: keeping their records lets
// the cards that did not change skip their redraw.

import type { DeskSnapshot, DeskTask } from "./deskRecords";

function sameTask(a: DeskTask, b: DeskTask): boolean {
  const keys = Object.keys(a) as (keyof DeskTask)[];
  return keys.length === Object.keys(b).length && keys.every((key) => a[key] === b[key]);
}

/** The new snapshot, with each unchanged task's earlier record in its place. */
export function withUnchangedTasks(previous: DeskSnapshot | undefined, next: DeskSnapshot): DeskSnapshot {
  if (!previous || previous.tasks.length === 0) return next;
  const earlier = new Map(previous.tasks.map((task) => [task.id, task]));
  const tasks = next.tasks.map((task) => {
    const known = earlier.get(task.id);
    return known && sameTask(known, task) ? known : task;
  });
  return { ...next, tasks };
}
