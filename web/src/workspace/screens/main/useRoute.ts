// The route of the main screen, read from the fragment once at start and again
// on every hashchange; navigating replaces the history entry.

import { useCallback, useEffect, useState } from "react";
import { initialRoute, parseRoute, replaceRoute, type Route } from "../shared/routes";

export function useRoute(onLeaveChannel: () => void): [Route, (route: Route) => void] {
  const [route, setRoute] = useState<Route>(() => initialRoute());

  useEffect(() => {
    const onHashChange = () => {
      const next = parseRoute(window.location.hash);
      if (next.section !== "channel") onLeaveChannel();
      setRoute(next);
    };
    window.addEventListener("hashchange", onHashChange);
    return () => window.removeEventListener("hashchange", onHashChange);
  }, [onLeaveChannel]);

  const navigate = useCallback(
    (next: Route) => {
      if (next.section !== "channel") onLeaveChannel();
      replaceRoute(next);
      setRoute(next);
    },
    [onLeaveChannel],
  );
  return [route, navigate];
}
