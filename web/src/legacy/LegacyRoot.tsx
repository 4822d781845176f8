// The root of the older interface: one engine lifecycle for the life of the
// page, the boot screens until the engine is ready, then the main window,
// with the version banner, the running-task dialog and the update notice.

import { useEffect, useMemo, useRef, useState } from "react";
import { loadLegacyDictionary } from "../i18n/legacy-dictionary";
import { TranslationProvider } from "../i18n/TranslationContext";
import { useTranslation } from "../i18n/useTranslation";
import { LegacyLifecycle, useLifecycle } from "./model/lifecycle";
import { createWindowModel } from "./model/window/createWindowModel";
import { connectWindow } from "./model/window/windowHooks";
import { connectTalk, createTalkModels } from "./model/turns/talkModels";
import { TalkContext } from "./screens/talk/TalkContext";
import { LegacyBootScreen } from "./screens/boot/LegacyBootScreen";
import { EngineMismatchBanner } from "./screens/engine/EngineMismatchBanner";
import { EngineSwitchBlocker } from "./screens/engine/EngineSwitchBlocker";
import { DesktopUpdateNotice } from "./screens/update/DesktopUpdateNotice";
import { LegacyMainWindow } from "./screens/window/LegacyMainWindow";
import "./legacyRoot.css";

/** Shown in every language while the older interface's texts load. */
export const LEGACY_LOADING_TEXT = "正在打開舊版介面…";

function useLegacyDictionary(locale: string): boolean {
  const half = locale === "en" ? "en" : "zh";
  const [loaded, setLoaded] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    loadLegacyDictionary(half).then(
      () => current && setLoaded(half),
      // Without the dictionary the keys show; the interface still works.
      () => current && setLoaded(half),
    );
    return () => {
      current = false;
    };
  }, [half]);
  return loaded === half;
}

export default function LegacyRoot() {
  const { t, locale } = useTranslation();
  const lifecycle = useMemo(() => new LegacyLifecycle(), []);
  const dictionaryLoaded = useLegacyDictionary(locale);
  lifecycle.t = t;
  lifecycle.locale = locale === "en" ? "en" : "zh";
  const state = useLifecycle(lifecycle);
  // The window's place, pins and remembered conversations outlive connections.
  const windowModel = useMemo(() => {
    const model = createWindowModel();
    connectWindow(lifecycle, model);
    return model;
  }, [lifecycle]);
  // Talking outlives connections too: queued follow-ups wait for the next one.
  const talkModels = useMemo(() => {
    const models = createTalkModels();
    connectTalk(lifecycle, windowModel, models);
    return models;
  }, [lifecycle, windowModel]);
  // A stop that a remount of the same lifecycle cancels: development's
  // double effects must not connect twice.
  const pendingStop = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    if (pendingStop.current !== null) {
      clearTimeout(pendingStop.current);
      pendingStop.current = null;
    } else {
      lifecycle.mount();
    }
    return () => {
      pendingStop.current = setTimeout(() => lifecycle.unmount(), 0);
    };
  }, [lifecycle]);

  if (!dictionaryLoaded) {
    return (
      <div className="legacy-loading" role="status">
        {LEGACY_LOADING_TEXT}
      </div>
    );
  }
  const ready = state.phase === "ready";
  return (
    <TranslationProvider locale={locale} t={t}>
      <div className="legacy-root" data-engine-phase={state.phase}>
        {ready && <EngineMismatchBanner lifecycle={lifecycle} state={state} />}
        <TalkContext.Provider value={talkModels}>
          {ready ? <LegacyMainWindow lifecycle={lifecycle} state={state} model={windowModel} /> : <LegacyBootScreen lifecycle={lifecycle} state={state} />}
        </TalkContext.Provider>
        <EngineSwitchBlocker lifecycle={lifecycle} state={state} />
        <DesktopUpdateNotice lifecycle={lifecycle} state={state} />
      </div>
    </TranslationProvider>
  );
}
