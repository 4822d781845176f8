import { callOptional, type OperationHost } from "../operationHost";

export const mobileOperations = {
  mobileCompanionStatus(this: OperationHost): Promise<unknown> {
    return callOptional(this, "mobile.status");
  },
  createMobileDesktopAuthorization(this: OperationHost): Promise<unknown> {
    return this.call("mobile.authorization.create", {});
  },
  mobileDesktopAuthorizationStatus(this: OperationHost): Promise<unknown> {
    return this.call("mobile.authorization.status", {});
  },
  createMobilePairing(this: OperationHost): Promise<unknown> {
    return this.call("mobile.pairing.create", {});
  },
  inspectMobilePairing(this: OperationHost, challengeId: string): Promise<unknown> {
    return this.call("mobile.pairing.status", { challengeId });
  },
  decideMobilePairing(this: OperationHost, challengeId: string, approved: boolean): Promise<unknown> {
    return this.call("mobile.pairing.decide", { challengeId, approved });
  },
  mobileSessionPublications(this: OperationHost): Promise<unknown> {
    return this.call("mobile.publications.list", {});
  },
  publishMobileSession(this: OperationHost, sessionId: string, capabilities?: unknown): Promise<unknown> {
    return this.call("mobile.publications.publish", { sessionId, capabilities });
  },
  // Every local session of every source, for choosing what the phone shows.
  listPublishableSessions(this: OperationHost): Promise<unknown> {
    return callOptional(this, "external.sessions.list", { limit: 100 });
  },
  unpublishMobileSession(this: OperationHost, sessionId: string): Promise<unknown> {
    return this.call("mobile.publications.unpublish", { sessionId });
  },
};

export type MobileOperations = typeof mobileOperations;
