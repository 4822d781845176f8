// Opening a project folder (Control with N) and removing one from the list,
// on the folder lists of the active Space.

import type { KeyValueStorage } from "../../engine/storage";
import { hideFolderIn, openFolderIn, readFolderLists, type FolderLists } from "./projectFolders";

export interface ProjectFolderHost {
  storage(): KeyValueStorage | null;
  activeSpaceId(): string;
  // The folder a person picks; null when they cancel.
  pickFolder(): Promise<string | null>;
  // Opens the folder's newest conversation in "projects", or starts one there.
  openFolderConversation(folder: string): Promise<void>;
  // The selected project conversation's folder, when one is selected.
  selectedProjectFolder(): string | null;
  // Moves to "chat"; false when refused.
  leaveProjects(): boolean;
  forgetRememberedProject(folder: string): void;
  confirm(question: string): boolean;
  removeQuestion(folderName: string): string;
}

const EMPTY: FolderLists = { spaceId: "", opened: [], hidden: [] };

export class ProjectFolderActions {
  private lists: FolderLists = EMPTY;

  constructor(private readonly host: ProjectFolderHost) {}

  /** The lists of the active Space, read again whenever that Space changed. */
  current(): FolderLists {
    const spaceId = this.host.activeSpaceId() || "personal";
    const storage = this.host.storage();
    if (this.lists.spaceId !== spaceId) this.lists = storage ? readFolderLists(storage, spaceId) : { ...EMPTY, spaceId };
    return this.lists;
  }

  openFolder(folder: string): void {
    const lists = this.current();
    const storage = this.host.storage();
    this.lists = storage ? openFolderIn(storage, lists, folder) : lists;
  }

  async pickAndOpen(): Promise<boolean> {
    const folder = await this.host.pickFolder();
    if (!folder) return false;
    this.openFolder(folder);
    await this.host.openFolderConversation(folder);
    return true;
  }

  removeFolder(folder: string): boolean {
    const name = folder.split("/").filter(Boolean).at(-1) ?? folder;
    if (!this.host.confirm(this.host.removeQuestion(name))) return false;
    if (this.host.selectedProjectFolder() === folder && !this.host.leaveProjects()) return false;
    this.host.forgetRememberedProject(folder);
    const storage = this.host.storage();
    const lists = this.current();
    this.lists = storage ? hideFolderIn(storage, lists, folder) : lists;
    return true;
  }
}
