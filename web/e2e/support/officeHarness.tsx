/// <reference types="vite/client" />
// A page that shows the office alone (its deliverables beside the office home
// or the open workbench), connected to a fake older engine, until the window
// offers a way into the office zone. The engine's address and token, and
// whether the personal Space is active, come in the hash; the desktop's
// dialogs are answered from queues the test fills.
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { createTranslator, loadLegacyDictionary } from "../../src/i18n";
import { TranslationProvider } from "../../src/i18n/TranslationContext";
import { EngineClient } from "../../src/legacy/engine";
import { LEAVE_TEXTS } from "../../src/legacy/model/office/leaveTexts";
import { OfficeModel } from "../../src/legacy/model/office/OfficeModel";
import { OfficeZoneSidebar, OfficeZoneStage } from "../../src/legacy/screens/office/OfficeZone";
import { useOfficeState } from "../../src/legacy/screens/office/useOfficeModel";
import "../../src/styles.css";

interface HarnessTarget {
  readonly host: string;
  readonly port: number;
  readonly token: string;
  readonly personal: boolean;
}

declare global {
  interface Window {
    __open: Array<string | null>;
    __save: Array<string | null>;
    __saveOptions: unknown[];
    __started: string[];
    __office: OfficeModel;
  }
}

function Office({ office, personal, error }: { office: OfficeModel; personal: boolean; error: string }) {
  const { dirty } = useOfficeState(office);
  const [left, setLeft] = useState(false);
  return (
    <div style={{ display: "grid", gridTemplateColumns: "240px 1fr", height: "100vh" }}>
      <aside>
        <OfficeZoneSidebar office={office} locale="en" personal={personal} />
      </aside>
      <main data-dirty={dirty} data-left={left}>
        {error && <p className="office-error">{error}</p>}
        <OfficeZoneStage office={office} locale="en" personal={personal} />
        <button type="button" className="harness-leave" onClick={() => setLeft(office.confirmLeave())}>
          leave
        </button>
      </main>
    </div>
  );
}

async function main() {
  const target = JSON.parse(decodeURIComponent(location.hash.slice(1))) as HarnessTarget;
  await loadLegacyDictionary("en");
  const t = createTranslator("en");
  const client = new EngineClient({ storage: null });
  await client.connect(target.host, target.port);
  await client.initialize(target.token);
  Object.assign(window, { __open: [], __save: [], __saveOptions: [], __started: [] });
  const root = createRoot(document.getElementById("root")!);
  let error = "";
  const office = new OfficeModel({
    isPersonal: () => target.personal,
    text: (key) => t(key),
    showError: (key) => {
      error = key ? t(key) : "";
      render();
    },
    openFile: async () => window.__open.shift() ?? null,
    saveFile: async (options) => (window.__saveOptions.push(options), window.__save.shift() ?? null),
    readImage: async () => "data:image/png;base64,iVBORw0KGgo=",
    showOffice: () => undefined,
    startPresentationConversation: async (prompt) => void window.__started.push(prompt),
    selectedConversation: () => null,
    isPlaceShown: () => false,
    showInConversation: () => undefined,
    noticeTabLoaded: () => undefined,
    openAssistantConversation: async () => null,
    confirmDiscard: () => window.confirm(LEAVE_TEXTS.en.discardPresentation),
  });
  window.__office = office;
  office.attach(client);
  const render = () =>
    root.render(
      <TranslationProvider locale="en" t={t}>
        <Office office={office} personal={target.personal} error={error} />
      </TranslationProvider>,
    );
  render();
}

void main();
