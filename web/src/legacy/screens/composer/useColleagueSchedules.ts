// One schedules model per colleague shown, bound to the connection's client.

import { useMemo } from "react";
import type { EngineClient } from "../../engine";
import { ColleagueSchedules } from "../../model/composer/colleagueSchedules";
import type { Locale } from "../../model/composer/runtimeTexts";
import { useLatest } from "./useLatest";

export function useColleagueSchedules(client: EngineClient | null, ownerRef: string | null, locale: Locale): ColleagueSchedules | null {
  const currentLocale = useLatest(locale);
  return useMemo(() => {
    if (!client || !ownerRef) return null;
    const features = new Set(["automations.colleague-owner.v1"].filter((name) => client.supportsFeature(name)));
    return new ColleagueSchedules({ client: () => client, locale: () => currentLocale.current, features: () => features }, ownerRef);
  }, [client, ownerRef, currentLocale]);
}
