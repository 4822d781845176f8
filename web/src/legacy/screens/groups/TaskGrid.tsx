// The board's cards. New cards beyond the first screenful come in the next
// frame, as a transition that input may interrupt; cards already drawn are
// updated in place.

import { memo, startTransition, useCallback, useEffect, useRef, useState } from "react";
import type { DeskTask } from "../../model/desk/deskRecords";
import type { GroupsCopy } from "./groupsCopy";
import { TaskCard } from "./TaskCard";

const FIRST_CARDS = 60;

export interface TaskGridProps {
  readonly copy: GroupsCopy;
  readonly tasks: readonly DeskTask[];
  onOpen(taskId: string): void;
}

export const TaskGrid = memo(function TaskGrid({ copy, tasks, onOpen }: TaskGridProps) {
  const all = tasks.length;
  const [drawn, setDrawn] = useState({ tasks, shown: Math.min(all, FIRST_CARDS) });
  // A new list keeps as many cards at once as were drawn, at least a screenful.
  if (drawn.tasks !== tasks) setDrawn({ tasks, shown: Math.min(all, Math.max(FIRST_CARDS, drawn.shown)) });
  const shown = drawn.tasks === tasks ? drawn.shown : Math.min(all, Math.max(FIRST_CARDS, drawn.shown));
  useEffect(() => {
    if (shown >= all) return;
    const frame = requestAnimationFrame(() => startTransition(() => setDrawn({ tasks, shown: all })));
    return () => cancelAnimationFrame(frame);
  }, [shown, all, tasks]);

  // One callback for every card, so a re-render redraws only the cards that changed.
  const latestOpen = useRef(onOpen);
  useEffect(() => {
    latestOpen.current = onOpen;
  }, [onOpen]);
  const open = useCallback((taskId: string) => latestOpen.current(taskId), []);

  return (
    <div className="groups-tasks" data-complete={shown >= all}>
      {tasks.slice(0, shown).map((task) => (
        <TaskCard key={task.id} copy={copy} task={task} onOpen={open} />
      ))}
    </div>
  );
});
