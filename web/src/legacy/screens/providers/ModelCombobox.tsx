// The model picker: a text field over the offered ids whose list floats in
// the viewport, above the field when there is no room below.

import { useEffect, useId, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { customEntry, matchingOptions, placeList, stepActive, type ListPlacement } from "../../model/providers/modelCombobox";

export interface ModelComboboxProps {
  readonly id?: string;
  readonly value: string;
  readonly options: readonly string[];
  readonly disabled?: boolean;
  readonly allowCustom?: boolean;
  readonly labels: { readonly search: string; readonly custom: string; readonly customBadge: string; readonly noMatches: string; readonly current: string; readonly check: string };
  readonly formatOption: (id: string) => string;
  readonly describeOption: (id: string) => string;
  readonly onChange: (value: string) => void;
}

function usePlacement(open: boolean, field: React.RefObject<HTMLInputElement | null>): ListPlacement | null {
  const [placement, setPlacement] = useState<ListPlacement | null>(null);
  useLayoutEffect(() => {
    if (!open) return;
    const place = () => {
      const box = field.current?.getBoundingClientRect();
      if (box) setPlacement(placeList(box, { width: window.innerWidth, height: window.innerHeight }));
    };
    place();
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
    };
  }, [open, field]);
  return open ? placement : null;
}

export function ModelCombobox({ id, value, options, disabled, allowCustom = true, labels, formatOption, describeOption, onChange }: ModelComboboxProps) {
  const field = useRef<HTMLInputElement>(null);
  const listId = useId();
  const [open, setOpen] = useState(false);
  const [text, setText] = useState(value);
  const [active, setActive] = useState(-1);
  const placement = usePlacement(open, field);
  useEffect(() => {
    if (!open) setText(value);
  }, [value, open]);

  const matches = matchingOptions(options, text, value, formatOption);
  const custom = customEntry(options, text, allowCustom);
  const entries = custom ? [...matches, custom] : matches;

  const pick = (picked: string) => {
    onChange(picked);
    setText(picked);
    setOpen(false);
    setActive(-1);
  };
  const restore = () => {
    setText(value);
    setOpen(false);
    setActive(-1);
  };
  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      setOpen(true);
      setActive((current) => stepActive(current, entries.length, event.key === "ArrowDown" ? 1 : -1));
    } else if (event.key === "Enter") {
      event.preventDefault();
      const chosen = entries[active] ?? options.find((option) => option.toLowerCase() === text.trim().toLowerCase()) ?? custom;
      if (chosen) pick(chosen);
    } else if (event.key === "Escape" && open) {
      event.stopPropagation();
      restore();
    }
  };

  return (
    <div className="provider-combobox">
      <input
        ref={field}
        id={id}
        className="ui-input"
        role="combobox"
        aria-expanded={open}
        aria-controls={listId}
        aria-autocomplete="list"
        placeholder={labels.search}
        disabled={disabled}
        value={open ? text : value ? formatOption(value) : ""}
        onFocus={() => {
          setText(value);
          setOpen(true);
        }}
        onChange={(event) => {
          setText(event.target.value);
          setOpen(true);
          setActive(-1);
          if (allowCustom) onChange(event.target.value);
        }}
        onKeyDown={onKeyDown}
        onBlur={() => {
          if (allowCustom && text.trim()) {
            onChange(text.trim());
            setOpen(false);
          } else restore();
        }}
      />
      {placement
        ? createPortal(
            <ul
              id={listId}
              role="listbox"
              className="provider-combobox-list"
              data-placement={placement.above ? "above" : "below"}
              style={{ position: "fixed", top: placement.top, left: placement.left, width: placement.width, maxHeight: placement.maxHeight }}
              onMouseDown={(event) => event.preventDefault()}
            >
              {entries.length === 0 ? <li className="provider-combobox-empty">{labels.noMatches}</li> : null}
              {entries.map((entry, index) => {
                const isCustom = entry === custom && !matches.includes(entry);
                const name = isCustom ? `${labels.custom}: ${entry}` : formatOption(entry);
                const hint = isCustom ? "" : describeOption(entry);
                return (
                  <li
                    key={`${isCustom ? "custom" : "option"}:${entry}`}
                    role="option"
                    aria-selected={index === active}
                    title={!isCustom && name !== entry ? entry : undefined}
                    className={index === active ? "provider-combobox-option is-active" : "provider-combobox-option"}
                    onClick={() => pick(entry)}
                  >
                    <span>{name}</span>
                    {isCustom ? <span className="settings-badge">{labels.customBadge}</span> : null}
                    {entry === value ? <span aria-label={labels.current}>{labels.check}</span> : null}
                    {hint ? <small>{hint}</small> : null}
                  </li>
                );
              })}
            </ul>,
            document.body,
          )
        : null}
    </div>
  );
}
