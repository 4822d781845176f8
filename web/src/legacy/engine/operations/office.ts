import { callOptional, type EngineParams, type OperationHost } from "../operationHost";

export interface ArtifactExport {
  readonly artifactId: string;
  readonly revisionId: string;
  readonly validationReportId: string;
  readonly destinationPath: string;
}

export type PresentationFormat = "json" | "html" | "pdf" | "pptx";

function exportParams(request: ArtifactExport): EngineParams {
  const { artifactId, revisionId, validationReportId, destinationPath } = request;
  return { artifactId, revisionId, validationReportId, destinationPath };
}

export const officeOperations = {
  listArtifacts(this: OperationHost): Promise<unknown> {
    return callOptional(this, "artifact.list");
  },
  importArtifact(this: OperationHost, sourcePath: string, kind?: string): Promise<unknown> {
    return this.call("artifact.import", { sourcePath, kind });
  },
  getArtifact(this: OperationHost, artifactId: string): Promise<unknown> {
    return this.call("artifact.get", { artifactId });
  },
  listArtifactRevisions(this: OperationHost, artifactId: string): Promise<unknown> {
    return this.call("artifact.revisions", { artifactId });
  },
  validateArtifact(this: OperationHost, artifactId: string, revisionId: string): Promise<unknown> {
    return this.call("artifact.validate", { artifactId, revisionId });
  },
  exportArtifact(this: OperationHost, request: ArtifactExport): Promise<unknown> {
    return this.call("artifact.export", exportParams(request));
  },
  createPresentation(this: OperationHost, record: EngineParams = {}): Promise<unknown> {
    return this.call("presentation.create", record);
  },
  importPresentation(this: OperationHost, sourcePath: string, kind?: string): Promise<unknown> {
    return this.call("presentation.import", { sourcePath, kind });
  },
  updatePresentation(this: OperationHost, artifactId: string, baseRevisionId: string, project: unknown): Promise<unknown> {
    return this.call("presentation.update", { artifactId, baseRevisionId, project });
  },
  getPresentation(this: OperationHost, artifactId: string, revisionId?: string): Promise<unknown> {
    return this.call("presentation.get", { artifactId, revisionId });
  },
  validatePresentation(this: OperationHost, artifactId: string, revisionId: string): Promise<unknown> {
    return this.call("presentation.validate", { artifactId, revisionId });
  },
  exportPresentation(this: OperationHost, request: ArtifactExport, format: PresentationFormat): Promise<unknown> {
    return this.call("presentation.export", { ...exportParams(request), format });
  },
  renderPresentation(this: OperationHost, project: unknown): Promise<unknown> {
    return this.call("presentation.render", { project });
  },
  getPresentationPreview(this: OperationHost, artifactId: string, revisionId: string): Promise<unknown> {
    return this.call("presentation.preview", { artifactId, revisionId });
  },
  createPresentationPreviewFile(this: OperationHost, artifactId: string, revisionId: string): Promise<unknown> {
    return this.call("presentation.preview-file", { artifactId, revisionId });
  },
};

export type OfficeOperations = typeof officeOperations;
