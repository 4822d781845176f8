import type { ReactNode } from "react";

/** The small screen the entry switch shows until an interface is on view. */
export function EntryStatusScreen({ role, children }: { readonly role: "status" | "alert"; readonly children: ReactNode }) {
  return (
    <main className="shell-screen" role={role}>
      <div className="shell-status">
        <h1>Tavo</h1>
        <p>{children}</p>
      </div>
    </main>
  );
}
