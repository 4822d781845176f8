// The pages that load their own module when first shown, and their loaders,
// which the navigation also uses to load them ahead of a click.

import { lazy, Suspense, type ComponentProps } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { SectionLoaders } from "../../model/window/settingsSections";
import { SettingsLoading } from "./SettingsLayout";

const loadLearning = () => import("./learning/LearningCenter");
const loadCapabilities = () => import("./capabilities/CapabilityDirectory");
const loadConnections = () => import("../connections/ConnectionsPage");
const loadMobile = () => import("../connections/MobilePairingPage");

export const SECTION_LOADERS: SectionLoaders = { learning: loadLearning, capabilities: loadCapabilities, connections: loadConnections, mobile: loadMobile };

const LearningCenter = lazy(() => loadLearning().then((module) => ({ default: module.LearningCenter })));
const CapabilityDirectory = lazy(() => loadCapabilities().then((module) => ({ default: module.CapabilityDirectory })));
const ConnectionsPage = lazy(() => loadConnections().then((module) => ({ default: module.ConnectionsPage })));
const MobilePairingPage = lazy(() => loadMobile().then((module) => ({ default: module.MobilePairingPage })));

function Loading() {
  return <SettingsLoading text={useT().t("loading")} />;
}

export function LazyLearningCenter(props: ComponentProps<typeof LearningCenter>) {
  return (
    <Suspense fallback={<Loading />}>
      <LearningCenter {...props} />
    </Suspense>
  );
}

export function LazyCapabilityDirectory(props: ComponentProps<typeof CapabilityDirectory>) {
  return (
    <Suspense fallback={<Loading />}>
      <CapabilityDirectory {...props} />
    </Suspense>
  );
}

export function LazyConnectionsPage(props: ComponentProps<typeof ConnectionsPage>) {
  return (
    <Suspense fallback={<Loading />}>
      <ConnectionsPage {...props} />
    </Suspense>
  );
}

export function LazyMobilePairingPage(props: ComponentProps<typeof MobilePairingPage>) {
  return (
    <Suspense fallback={<Loading />}>
      <MobilePairingPage {...props} />
    </Suspense>
  );
}
