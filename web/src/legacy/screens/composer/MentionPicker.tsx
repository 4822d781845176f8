// The completion list above the composer: skills after "/", files after "@".

import type { MentionList } from "../../model/composer/mentions";
import { useStore } from "../conversation/useStore";

export interface MentionPickerProps {
  readonly mentions: MentionList;
  readonly onPick: (value: string) => void;
}

export function MentionPicker({ mentions, onPick }: MentionPickerProps) {
  const state = useStore(mentions);
  if (!state.open || state.items.length === 0) return null;
  return (
    <ul className="mention-picker" role="listbox" data-mode={state.mode}>
      {state.items.map((item, index) => (
        <li
          key={item.v}
          role="option"
          aria-selected={index === state.sel}
          onMouseDown={(event) => {
            // Keeps the caret in the text field.
            event.preventDefault();
            onPick(item.v);
          }}
        >
          <strong>{state.mode === "skill" ? `/${item.v}` : `@${item.v}`}</strong>
          {item.hint ? <small>{item.hint}</small> : null}
        </li>
      ))}
    </ul>
  );
}

export interface MentionKey {
  readonly key: string;
  readonly shiftKey?: boolean;
  preventDefault(): void;
}

/** Arrow keys, Tab, Enter and Escape work the open list; true when the key was used. */
export function handleMentionKey(mentions: MentionList, event: MentionKey, pick: (value: string) => void): boolean {
  const state = mentions.getSnapshot();
  if (!state.open || state.items.length === 0) return false;
  if (event.key === "ArrowDown" || event.key === "ArrowUp") mentions.move(event.key === "ArrowDown" ? 1 : -1);
  else if (event.key === "Tab" || event.key === "Enter") pick(mentions.selected()!.v);
  else if (event.key === "Escape") mentions.close();
  else return false;
  event.preventDefault();
  return true;
}
