// What a media preview needs of the conversation it sits in, and what a load
// answers. The Workspace model offers exactly this; the older interface can
// offer it too.

export interface MediaItem {
  readonly id: string;
  readonly mime: string;
  readonly bytes: number;
}

export type LoadResult =
  | { readonly state: "ready"; readonly media: MediaItem }
  | { readonly state: "outside" }
  | { readonly state: "missing" }
  | { readonly state: "failed"; readonly reason?: "symlink" | "path_spelling" };

export interface MediaSource {
  readonly mediaScope: string;
  describeMedia?(path: string, scope: string): Promise<LoadResult>;
  registerMedia?(path: string, scope: string): Promise<MediaItem>;
}

export type MediaLoader = (path: string, retry: boolean) => Promise<LoadResult>;

export const MEDIA_UNAVAILABLE = "Media unavailable";
